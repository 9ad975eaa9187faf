#include "telegram/src/telegram_module.h"

#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/app_module.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "platform/modular/router.h"
#include "support/telegram_fixture.h"
#include "telegram/src/ui/pages/telegram_page.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Telegram;

// What the page stores is what the core sends with: after a save, an event
// raised in the core reaches the fake as a message to the new bot's chat,
// for the chosen alerts only.
TEST(TelegramModuleTest, AfterASaveTheCoreSendsOnlyTheChosenAlerts)
{
    TelegramRig rig;
    // The core's side over the same stores and the same fake.
    TelegramSendMessageServiceImpl sendMessage(rig.http);
    EmailNotifierConfiguration emailConfig(*rig.prefs);
    TelegramNotifierConfiguration telegramConfig(*rig.prefs);
    OberixNotificationConfiguration oberixConfig(*rig.secure);
    TelegramNotifier notifier(sendMessage, *rig.secure);
    AppNotifier app;
    NotificationMediator mediator(emailConfig, telegramConfig, oberixConfig, QList<INotifier *>{&notifier}, app);
    pumpEvents(100ms);

    TelegramBloc &bloc = *rig.bloc;
    bloc.add<LoadTelegramSettingsEvent>();
    ASSERT_TRUE(waitUntil([&] { return bloc.columnsLoaded(); }));
    bloc.add<ToggleTelegramEnabledEvent>(true);
    ASSERT_TRUE(waitUntil([&] { return bloc.model().isEnabled; }));
    bloc.add<ToggleAlertEvent>(0, true);       // "Rede elétrica"
    bloc.add<ToggleSubAlertEvent>(true, 0, 1); // without the mains return
    bloc.add<ChangeStepEvent>(1);
    ASSERT_TRUE(waitUntil([&] { return bloc.state()->step == 1; }));
    rig.botReady(1, 77);
    bloc.add<CreateBotEvent>(telegramBot(1).chat.username, telegramToken(1));
    ASSERT_TRUE(waitUntil([&] { return bloc.stateIs<BotConnectionSuccess>(); }));
    ASSERT_TRUE(waitUntil([&] { return rig.api.callsOf("sendMessage").size() == 1; })); // the welcome
    rig.api.clearCalls();

    for (EventType type : {EventType::gridFailure, EventType::gridReestablished, EventType::temperature})
        waitForTask(mediator.call(Event{type, std::nullopt}));
    pumpEvents(200ms);
    const QList<FakeBotApi::Call> sent = rig.api.callsOf("sendMessage");
    ASSERT_EQ(sent.size(), 1);
    const EventType gridFailure = EventType::gridFailure;
    EXPECT_EQ(sent[0].token, telegramToken(1));
    EXPECT_EQ(sent[0].body, (QJsonObject{{"chat_id", 77},
                                         {"text", gridFailure.title() + "\n" +
                                                      Event{gridFailure, std::nullopt}.notificationMessage()}}));

    // Switched off: nothing more goes out.
    rig.api.clearCalls();
    bloc.add<ToggleTelegramEnabledEvent>(false);
    ASSERT_TRUE(waitUntil([&] { return !bloc.model().isEnabled; }));
    waitForTask(mediator.call(Event{EventType::gridFailure, std::nullopt}));
    pumpEvents(200ms);
    EXPECT_TRUE(rig.api.calls().isEmpty());
}

namespace {

struct TemporaryDataHome {
    TemporaryDataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~TemporaryDataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

// The Bot API's address pointed at a fake while it lives.
struct FakeBotApiAddress {
    explicit FakeBotApiAddress(const FakeBotApi &api) : saved(qgetenv("VANTELO_TELEGRAM_API_URL"))
    {
        qputenv("VANTELO_TELEGRAM_API_URL", api.url().toString().toLocal8Bit());
    }
    ~FakeBotApiAddress() { qputenv("VANTELO_TELEGRAM_API_URL", saved); }
    QByteArray saved;
};

// The whole program's modules over a data home of their own, the Bot API a
// fake; the router goes before the address is put back.
struct AppOnAFakeBotApi {
    AppOnAFakeBotApi() { window.resize(1280, 800); }
    TemporaryDataHome home;
    FakeBotApi api;
    FakeBotApiAddress address{api};
    Router router{std::make_unique<AppModule>()};
    QWidget window;
};

TelegramPage *pageOf(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->findChild<TelegramPage *>() : nullptr;
}

} // namespace

// The route is left while the Bot API still has to answer: the answer
// touches nothing that is gone, and the next visit shows what was stored.
TEST(TelegramModuleTest, LeavingTheRouteDuringACreation)
{
    AppOnAFakeBotApi app;
    Router &router = app.router;
    FakeBotApi &api = app.api;
    {
        ASSERT_TRUE(router.start());
        auto keyring = router.rootInjector()->get<SecureStorage>();
        waitForTask(keyring->remove(QString(StorageKeys::telegramBotList)));
        ASSERT_TRUE(router.navigate(QStringLiteral("/telegram/")));
        ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr; }));
        std::weak_ptr<TelegramBloc> weak = pageOf(router)->bloc();
        auto bloc = weak.lock();
        ASSERT_TRUE(waitUntil([&] { return bloc->columnsLoaded() || bloc->stateIs<ErrorTelegramState>(); }));
        const BotModel bot = telegramBot(7, 70);
        api.addBot(bot.token, bot.chat.username);
        api.addMessage(bot.token, bot.chat.id, "/start " + bloc->startCode());
        api.delay("getUpdates", 1500);
        bloc->add<CreateBotEvent>(bot.chat.username, bot.token);
        ASSERT_TRUE(api.waitForCalls(2)); // getUpdates is on its way
        ASSERT_TRUE(bloc->stateIs<CreatingBotState>());
        bloc.reset();

        ASSERT_TRUE(router.navigate(QStringLiteral("/")));
        ASSERT_TRUE(waitUntil([&] { return pageOf(router) == nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return !weak.lock() || weak.lock()->isClosed(); }));
        EXPECT_TRUE(waitUntil([&] { return weak.expired(); }, std::chrono::seconds(20)));
        pumpEvents(100ms);
        EXPECT_EQ(router.currentPath(), "/");

        // Coming back starts afresh, with the stored bot.
        ASSERT_TRUE(router.navigate(QStringLiteral("/telegram/")));
        ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr; }));
        auto again = pageOf(router)->bloc();
        ASSERT_TRUE(waitUntil([&] { return again->columnsLoaded(); }));
        EXPECT_FALSE(again->isCreating());
        EXPECT_EQ(again->model().bots, (QList<BotModel>{bot}));
        ASSERT_TRUE(router.navigate(QStringLiteral("/")));
        waitForTask(keyring->remove(QString(StorageKeys::telegramBotList)));
    }
}

// Entering the route again (its drawer entry, say) builds a new page on the
// module's same state holder while the old page goes: the old page must not
// close what the new one works with.
TEST(TelegramModuleTest, EnteringTheRouteAgainLeavesThePageWorking)
{
    AppOnAFakeBotApi app;
    Router &router = app.router;
    {
        ASSERT_TRUE(router.start());
        ASSERT_TRUE(router.navigate(QStringLiteral("/telegram/")));
        ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr; }));
        const QPointer<TelegramPage> old = pageOf(router);
        const std::shared_ptr<TelegramBloc> bloc = old->bloc();
        ASSERT_TRUE(waitUntil([&] { return bloc->columnsLoaded() || bloc->stateIs<ErrorTelegramState>(); }));

        ASSERT_TRUE(router.navigate(QStringLiteral("/telegram/")));
        ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr && pageOf(router) != old.data(); }));
        ASSERT_TRUE(waitUntil([&] { return old.isNull(); })); // the old page is gone
        ASSERT_EQ(pageOf(router)->bloc(), bloc) << "the route's module and its state holder stay";
        EXPECT_FALSE(bloc->isClosed());
        const bool wanted = !bloc->model().isEnabled;
        bloc->add<ToggleTelegramEnabledEvent>(wanted);
        EXPECT_TRUE(waitUntil([&] { return bloc->model().isEnabled == wanted; }));
        ASSERT_TRUE(router.navigate(QStringLiteral("/")));
        EXPECT_TRUE(waitUntil([&] { return bloc->isClosed(); })) << "the module closes it when the route is left";
    }
}
