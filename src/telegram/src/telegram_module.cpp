/*
 * Wires the Telegram settings page together: storage, alert and Bot API objects resolved from the
 * injector feed the load, save and create services, these feed one TelegramBloc, and the root
 * route builds the page. The services are bound under their interfaces, so the bloc's constructor
 * call names no implementation. Dependencies are looked up by type inside the lambdas, not by the
 * order of the bindings.
 */
#include "telegram/src/telegram_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/telegram/telegram_get_bot_service.h"
#include "app/core/data/services/telegram/telegram_get_chat_service.h"
#include "app/core/data/services/telegram/telegram_send_message_service.h"
#include "app/root/root_page.h"
#include "app/utils/alerts/alerts_builder.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"
#include "telegram/src/data/services/create_telegram_bot_service_impl.h"
#include "telegram/src/data/services/load_telegram_service_impl.h"
#include "telegram/src/data/services/save_telegram_service_impl.h"
#include "telegram/src/data/services/telegram_start_code_service_impl.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/pages/telegram_page.h"

std::vector<std::unique_ptr<Module>> TelegramModule::imports() const
{
    // Filled with push_back because an initializer list would have to copy its elements, and
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void TelegramModule::binds(Binder &binder) const
{
    binder.factory<LoadTelegramService>([](Injector &i) -> std::shared_ptr<LoadTelegramService> {
        return std::make_shared<LoadTelegramServiceImpl>(i.get<LocalStorage>(), *i.get<AlertsBuilder>(),
                                                         i.get<SecureStorage>());
    });
    // Saving is handed the same two kinds of store as loading. What one writes the other has to
    // find, so a store changed here must be changed in both bindings.
    binder.factory<SaveTelegramService>([](Injector &i) -> std::shared_ptr<SaveTelegramService> {
        return std::make_shared<SaveTelegramServiceImpl>(i.get<LocalStorage>(), i.get<SecureStorage>());
    });
    // The alert saver comes from the app's core; the Telegram key set is what ties this binding to
    // this page's alerts.
    binder.factory<SaveAlertsService>([](Injector &i) -> std::shared_ptr<SaveAlertsService> {
        return std::make_shared<SaveAlertsServiceImpl>(i.get<LocalStorage>(), AlertStorageKeys::telegram(),
                                                       SaveAlertsServiceImpl::WriteOrder::oneAfterAnother);
    });
    binder.factory<AlertsBuilder>([](Injector &) { return std::make_shared<AlertsBuilder>(); });
    binder.factory<TelegramStartCodeService>([](Injector &) -> std::shared_ptr<TelegramStartCodeService> {
        return std::make_shared<TelegramStartCodeServiceImpl>();
    });
    // A singleton, so that everything asking for the bloc sees the same state; a factory would
    // give each caller its own. Closing it on dispose is what the undo toast in
    // CreateBotsComponent tests with isClosed().
    binder
        .singleton<TelegramBloc>([](Injector &i) {
            return std::make_shared<TelegramBloc>(i.get<LoadTelegramService>(), i.get<SaveTelegramService>(),
                                                  i.get<SaveAlertsService>(), i.get<AlertsBuilder>(),
                                                  i.get<CreateTelegramBotService>(),
                                                  i.get<TelegramStartCodeService>());
        })
        .onDispose([](TelegramBloc &bloc) { bloc.close(); });
    // Bound after the bloc that needs it, which works because the bloc's lambda asks for it only
    // when the bloc is built.
    binder.singleton<CreateTelegramBotService>([](Injector &i) -> std::shared_ptr<CreateTelegramBotService> {
        return std::make_shared<CreateTelegramBotServiceImpl>(i.get<TelegramGetChatService>(),
                                                              i.get<TelegramGetBotService>(),
                                                              i.get<TelegramSendMessageService>(),
                                                              i.get<SecureStorage>());
    });
}

void TelegramModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new TelegramPage(context));
    });
}
