/*
 * Registers the creators for the e-mail, Telegram and Oberix channels and for the objects that
 * dispatch to them. A creator with dependencies looks them up in the injector, passes them to a
 * constructor and hands the shared pointers to holding. The graph runs from request clients
 * through services to notifiers, then to NotificationMediator and OutcomeNotifier; the Oberix
 * schedulers and mediator form a second branch over the same client. The two storages,
 * CronScheduler and Timekeeper are looked up but not bound here, so the injector must get them
 * from elsewhere.
 */
#include "app/core/notification_bindings.h"

#include "app/core/data/services/http/implements/http_client.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/notification_outcome_notifier.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/oberix_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/core/data/services/oberix/heartbeat_scheduler.h"
#include "app/core/data/services/oberix/implements/authorization_service_impl.h"
#include "app/core/data/services/oberix/implements/heartbeat_service_impl.h"
#include "app/core/data/services/oberix/implements/oberix_event_sender_service_impl.h"
#include "app/core/data/services/oberix/implements/oberix_mediator_impl.h"
#include "app/core/data/services/oberix/implements/send_event_service_impl.h"
#include "app/core/data/services/oberix/implements/update_token_service_impl.h"
#include "app/core/data/services/oberix/oberix_http_decorator.h"
#include "app/core/data/services/oberix/oberix_start_up.h"
#include "app/core/data/services/oberix/update_token_scheduler.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_get_bot_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/timing/timekeeper.h"

namespace {

// Used both to bind the client and to look it up in the decorator's creator; the two names must
// match.
constexpr const char *oberixHttpName = "oberix-http";

// A request service over the Oberix client.
template <typename T, typename Impl>
Binder::Create<T> overOberix()
{
    // What is returned is a creator, not a service: the client is looked up when the creator runs.
    // T is the type that callers ask for and Impl the class that is built, so an Impl pointer must
    // convert to a T pointer.
    return [](Injector &i) {
        // This local pointer ends with the creator, while the service is given a plain reference.
        // That is why http is handed to holding as well.
        auto http = i.get<OberixHttpDecorator>();
        return holding<T>(new Impl(*http), http);
    };
}

// A request service over the Bot API client.
template <typename T, typename Impl>
Binder::Create<T> overTelegram()
{
    // Same scheme as overOberix, with the three Telegram request services sharing
    // TelegramHttpDecorator.
    return [](Injector &i) {
        auto http = i.get<TelegramHttpDecorator>();
        return holding<T>(new Impl(*http), http);
    };
}

} // namespace

// The lookups sit inside the creator lambdas, so a creator may name a type that is bound further
// down, as OberixMediator does with AppNotifier. A new dependency has to be added in two places:
// the constructor call and the argument list of holding.
void bindNotifications(Binder &binder)
{
    // The request clients. Only the Oberix one is shared by name; the Bot
    // API client lives inside its decorator.
    binder.singleton<HttpClient>([](Injector &) { return std::make_shared<HttpClient>(); }).named(oberixHttpName);
    binder.singleton<TelegramHttpDecorator>([](Injector &) { return std::make_shared<TelegramHttpDecorator>(); });
    binder
        .singleton<OberixHttpDecorator>([](Injector &i) {
            // Needs the same name as the binding above; a lookup of HttpClient without it would
            // ask for a different binding.
            auto client = i.get<HttpClient>(oberixHttpName);
            auto secure = i.get<SecureStorage>();
            return holding<OberixHttpDecorator>(new OberixHttpDecorator(*client, *secure), client, secure);
        })
        .onDispose([](OberixHttpDecorator &http) { http.dispose(); });

    // The channel configurations: each reads its keys and follows them.
    binder
        .singleton<EmailNotifierConfiguration>([](Injector &i) {
            // The configuration is bound under its class's injectionKey, and the creator of
            // NotificationMediator has to use that key to find it. The Telegram and Oberix
            // configurations follow the same rule.
            auto storage = i.get<LocalStorage>();
            return holding<EmailNotifierConfiguration>(new EmailNotifierConfiguration(*storage), storage);
        })
        .named(EmailNotifierConfiguration::injectionKey);
    binder
        .singleton<TelegramNotifierConfiguration>([](Injector &i) {
            auto storage = i.get<LocalStorage>();
            return holding<TelegramNotifierConfiguration>(new TelegramNotifierConfiguration(*storage), storage);
        })
        .named(TelegramNotifierConfiguration::injectionKey);
    binder
        .singleton<OberixNotificationConfiguration>([](Injector &i) {
            // Unlike the e-mail and Telegram configurations, which are built on LocalStorage, this
            // one is built on SecureStorage.
            auto secure = i.get<SecureStorage>();
            return holding<OberixNotificationConfiguration>(new OberixNotificationConfiguration(*secure), secure);
        })
        .named(OberixNotificationConfiguration::injectionKey);

    // E-mail: the stored server record is read anew for every mail.
    binder.factory<CreateSmtpServer>([](Injector &i) {
        // SendEmailService is a singleton that looks this object up when it is created and then
        // holds on to it. Reading the record for every mail therefore falls to the
        // CreateSmtpServer object, not to a new lookup.
        auto secure = i.get<SecureStorage>();
        return holding<CreateSmtpServer>(new CreateSmtpServer(*secure), secure);
    });
    binder.singleton<SendEmailService>([](Injector &i) -> std::shared_ptr<SendEmailService> {
        auto create = i.get<CreateSmtpServer>();
        return holding<SendEmailService>(new SendEmailServiceImpl(*create), create);
    });
    // Sending goes through the service bound above, and SecureStorage is passed besides.
    // TelegramNotifier is built the same way around its own send service.
    binder.singleton<EmailNotifier>([](Injector &i) {
        auto send = i.get<SendEmailService>();
        auto secure = i.get<SecureStorage>();
        return holding<EmailNotifier>(new EmailNotifier(*send, *secure), send, secure);
    });

    // Telegram.
    binder.singleton<TelegramSendMessageService>(
        overTelegram<TelegramSendMessageService, TelegramSendMessageServiceImpl>());
    binder.singleton<TelegramGetChatService>(overTelegram<TelegramGetChatService, TelegramGetChatServiceImpl>());
    binder.singleton<TelegramGetBotService>(overTelegram<TelegramGetBotService, TelegramGetBotServiceImpl>());
    binder.singleton<TelegramNotifier>([](Injector &i) {
        auto send = i.get<TelegramSendMessageService>();
        auto secure = i.get<SecureStorage>();
        return holding<TelegramNotifier>(new TelegramNotifier(*send, *secure), send, secure);
    });

    // The Oberix link: started at start-up when the integration is on and
    // configured, and by the settings page or the connection popup.
    binder.singleton<AuthorizationService>(overOberix<AuthorizationService, AuthorizationServiceImpl>());
    // This service and those for authorization, heartbeat and event sending share one
    // OberixHttpDecorator, and through it one HttpClient.
    binder.singleton<UpdateTokenService>(overOberix<UpdateTokenService, UpdateTokenServiceImpl>());
    binder.singleton<HeartbeatService>(overOberix<HeartbeatService, HeartbeatServiceImpl>());
    binder.singleton<SendEventService>(overOberix<SendEventService, SendEventServiceImpl>());
    // Takes the same CronScheduler as HeartbeatScheduler below. The two are later handed to
    // OberixMediator as a pair.
    binder.singleton<UpdateTokenScheduler>([](Injector &i) {
        auto scheduler = i.get<CronScheduler>();
        auto update = i.get<UpdateTokenService>();
        auto secure = i.get<SecureStorage>();
        return holding<UpdateTokenScheduler>(new UpdateTokenScheduler(*scheduler, *update, *secure), scheduler, update,
                                             secure);
    });
    binder.singleton<HeartbeatScheduler>([](Injector &i) {
        auto scheduler = i.get<CronScheduler>();
        auto heartbeat = i.get<HeartbeatService>();
        return holding<HeartbeatScheduler>(new HeartbeatScheduler(*scheduler, *heartbeat), scheduler, heartbeat);
    });
    // Has two users, OberixNotifier on the dispatch path and OberixMediator on the link side. As a
    // singleton it gives both the same sender.
    binder.singleton<OberixEventSenderService>([](Injector &i) -> std::shared_ptr<OberixEventSenderService> {
        auto secure = i.get<SecureStorage>();
        auto push = i.get<SendEventService>();
        return holding<OberixEventSenderService>(new OberixEventSenderServiceImpl(*secure, *push), secure, push);
    });
    binder.singleton<OberixNotifier>([](Injector &i) {
        auto sender = i.get<OberixEventSenderService>();
        return holding<OberixNotifier>(new OberixNotifier(*sender), sender);
    });
    binder
        .lazySingleton<OberixMediator>([](Injector &i) -> std::shared_ptr<OberixMediator> {
            auto authorization = i.get<AuthorizationService>();
            auto token = i.get<UpdateTokenScheduler>();
            auto heartbeat = i.get<HeartbeatScheduler>();
            auto sender = i.get<OberixEventSenderService>();
            auto secure = i.get<SecureStorage>();
            auto app = i.get<AppNotifier>();
            // The schedulers go in as raw pointers, the token one before the heartbeat one, and
            // their shared pointers follow in the arguments of holding. A scheduler added between
            // the braces needs its shared pointer there too.
            return holding<OberixMediator>(
                new OberixMediatorImpl(*authorization, {token.get(), heartbeat.get()}, *sender, *secure, *app),
                authorization, token, heartbeat, sender, secure, app);
        })
        .onDispose([](OberixMediator &mediator) { mediator.dispose(); });
    // The mediator is created only when the stored settings ask for the
    // link; the injector outlives the start-up object that asks it.
    binder
        .singleton<OberixStartUp>([](Injector &i) {
            auto secure = i.get<SecureStorage>();
            auto app = i.get<AppNotifier>();
            auto timekeeper = i.get<Timekeeper>();
            // The function given to OberixStartUp can run after this creator has returned, so it
            // captures a copy of the pointer. Looking OberixMediator up right here would create it
            // along with OberixStartUp, even with the link turned off.
            Injector *injector = &i;
            return holding<OberixStartUp>(
                new OberixStartUp(*secure, [injector] { return injector->get<OberixMediator>(); }, *app, *timekeeper),
                secure, app, timekeeper);
        })
        .onDispose([](OberixStartUp &startUp) { startUp.dispose(); });

    // The dispatch: in-app first, then the channels in the order they became
    // active.
    binder.singleton<AppNotifier>([](Injector &) { return std::make_shared<AppNotifier>(); });
    binder.singleton<NotificationMediator>([](Injector &i) {
        // These keys must be the ones given to named() above, or the lookups miss the
        // configurations.
        auto email = i.get<EmailNotifierConfiguration>(EmailNotifierConfiguration::injectionKey);
        auto telegram = i.get<TelegramNotifierConfiguration>(TelegramNotifierConfiguration::injectionKey);
        auto oberix = i.get<OberixNotificationConfiguration>(OberixNotificationConfiguration::injectionKey);
        auto emailNotifier = i.get<EmailNotifier>();
        auto telegramNotifier = i.get<TelegramNotifier>();
        auto oberixNotifier = i.get<OberixNotifier>();
        auto app = i.get<AppNotifier>();
        // The notifiers are listed in the order of their configurations: e-mail, Telegram, Oberix.
        // The constructor receives references or raw pointers to seven objects, so all seven
        // shared pointers go to holding.
        return holding<NotificationMediator>(
            new NotificationMediator(*email, *telegram, *oberix,
                                     {emailNotifier.get(), telegramNotifier.get(), oberixNotifier.get()}, *app),
            email, telegram, oberix, emailNotifier, telegramNotifier, oberixNotifier, app);
    });
    // What the event engine notifies through.
    binder.singleton<OutcomeNotifier>([](Injector &i) -> std::shared_ptr<OutcomeNotifier> {
        // AppNotifier comes in twice, directly and through the mediator. Being a singleton it is
        // the same object both times, so in-app notices from either path meet in one place.
        auto mediator = i.get<NotificationMediator>();
        auto app = i.get<AppNotifier>();
        return holding<OutcomeNotifier>(new NotificationOutcomeNotifier(*mediator, *app), mediator, app);
    });
}
