#include "telegram/src/telegram_module.h"

#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "support/telegram_fixture.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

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
