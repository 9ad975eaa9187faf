// A mains failure told over real channels while the database and a mail
// server keep it waiting: the events observer over a real database file, the
// notification dispatch with the real e-mail notifier (a loopback server
// that never answers), the real Telegram notifier (a loopback fake of the
// Bot API) and the real Oberix link (a loopback fake of its server).
#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/notification_outcome_notifier.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/oberix_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "app/core/models/bot_model.h"
#include "app/core/models/email_server_model.h"
#include "support/database_hold.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_bot_api.h"
#include "support/fake_oberix_server.h"
#include "support/fake_status_service.h"
#include "support/memory_storage.h"
#include "support/silent_tcp_server.h"
#include "support/status_readings.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Registered with the fake Bot API and stored in the bot list under the same value; the two must
// match for a message to be accepted.
const QString botToken = QStringLiteral("1:alarm");

// Members stand in order of dependency, since each is built on those above it and they are
// destroyed in reverse: the observer goes first, then the outcome notifier and the mediator, and
// only later the notifiers, servers and database they refer to. The parts held by pointer are made
// in `SetUp`, once the stores have their settings.
struct AlarmDeliveryTest : ::testing::Test {
    TemporaryDatabase db;
    // The test spies on `stored` of this object to learn when a record has really reached the
    // table; `records` is the handler the observer writes through.
    AddEventsAndFailuresToDatabaseService insert{*db.service};
    EventsAndFailuresSavingHandlerServiceImpl records{insert};
    FakeStatusService status;
    FakeBatteryChargeService charge;

    SilentTcpServer silentSmtp;
    FakeBotApi botApi;
    MemoryStorage prefs;
    MemoryStorage secure;
    CreateSmtpServer createSmtp{secure};
    // Time-outs beyond the test's span: every mail waits for as long as it runs.
    SendEmailServiceImpl mailer{createSmtp, SendEmailServiceImpl::Options{120s, 120s, {}}};
    TelegramHttpDecorator telegramHttp{botApi.url(), 5s};
    TelegramSendMessageServiceImpl sendMessage{telegramHttp};
    FakeOberixServer oberixServer;
    // Carries its own secure store, separate from `secure` above, so the Oberix configuration is
    // built on that one.
    OberixLinkRig oberixLink{oberixServer.port()};
    OberixNotifier oberix{oberixLink.sender};
    std::unique_ptr<EmailNotifier> email;
    std::unique_ptr<TelegramNotifier> telegram;
    AppNotifier app;
    std::unique_ptr<EmailNotifierConfiguration> emailConfig;
    std::unique_ptr<TelegramNotifierConfiguration> telegramConfig;
    std::unique_ptr<OberixNotificationConfiguration> oberixConfig;
    std::unique_ptr<NotificationMediator> mediator;
    std::unique_ptr<NotificationOutcomeNotifier> outcomes;
    std::unique_ptr<EventsAndFailuresObserverService> observer;

    void SetUp() override
    {
        ASSERT_TRUE(silentSmtp.isReady());
        // At 80 % no battery event is raised, which keeps the count at the four records the test
        // expects.
        charge.estimate = 80;
        // Points the mailer at the silent loopback server and names one recipient, so that each
        // selected event has a mail to get stuck on.
        const EmailServerModel server{QStringLiteral("127.0.0.1"), silentSmtp.port(),
                                      QStringLiteral("alarm@loopback.test"), QStringLiteral("pw"), false,
                                      {QStringLiteral("ana@loopback.test")}};
        secure.put(QString(StorageKeys::emailServer),
                   QString::fromUtf8(QJsonDocument(server.toJson()).toJson(QJsonDocument::Compact)));
        botApi.addBot(botToken, QStringLiteral("alarm_bot"));
        const BotModel bot{botToken, ChatModel{5, QStringLiteral("alarm_bot")}};
        secure.put(QString(StorageKeys::telegramBotList),
                   QStringList{QString::fromUtf8(QJsonDocument(bot.toJson()).toJson(QJsonDocument::Compact))});
        // Mail and Telegram take only the two mains events. The voltage and frequency events
        // raised by the same reading are filtered out, which is why the test can ask for exactly
        // one Telegram text after the failure and two after the return.
        const QStringList selected{QStringLiteral("gridFailure"), QStringLiteral("gridReestablished")};
        prefs.put(QString(StorageKeys::emailAlertsEnabled), true);
        prefs.put(QString(StorageKeys::emailSelectedFields), selected);
        prefs.put(QString(StorageKeys::isTelegramEnabled), true);
        prefs.put(QString(StorageKeys::telegramSelectedFields), selected);
        oberixLink.store();
        ASSERT_TRUE(waitForTask(oberixLink.mediator->start()));
        // Authorization follows the start by some time. Waiting here keeps the link's own set-up
        // out of the delivery being tested.
        ASSERT_TRUE(waitUntil([&] { return oberixLink.sender.isAuthorized(); }));

        // From here on the chain is built from its far end: notifiers and their configurations,
        // the mediator that dispatches to them, the outcome notifier around the mediator, and last
        // the observer, which reacts to published readings.
        email = std::make_unique<EmailNotifier>(mailer, secure);
        telegram = std::make_unique<TelegramNotifier>(sendMessage, secure);
        emailConfig = std::make_unique<EmailNotifierConfiguration>(prefs);
        telegramConfig = std::make_unique<TelegramNotifierConfiguration>(prefs);
        oberixConfig = std::make_unique<OberixNotificationConfiguration>(*oberixLink.secure);
        mediator = std::make_unique<NotificationMediator>(
            *emailConfig, *telegramConfig, *oberixConfig, QList<INotifier *>{email.get(), telegram.get(), &oberix},
            app);
        // The mail goes first: a dispatch that served the channels one after
        // the other would keep the Telegram and Oberix messages behind it.
        ASSERT_TRUE(waitUntil([&] { return mediator->activeNotifiers().size() == 4; }));
        // Four active notifiers are `app` and the three from the list; index 1 leaves room for
        // just one of them ahead of the mail.
        ASSERT_EQ(mediator->activeNotifiers().indexOf(email.get()), 1);
        outcomes = std::make_unique<NotificationOutcomeNotifier>(*mediator, app);
        observer = std::make_unique<EventsAndFailuresObserverService>(records, status, charge, *outcomes);
        db.database(); // opened and set up before the hold
    }

    // Texts come in the order in which the fake received the calls, so the first and last of them
    // can be matched to the failure and the return.
    QStringList telegramTexts() const
    {
        QStringList texts;
        for (const FakeBotApi::Call &call : botApi.callsOf(QStringLiteral("sendMessage")))
            texts.append(call.body.value(QStringLiteral("text")).toString());
        return texts;
    }

    // The place among the pushes to the Oberix server of the one that names
    // `type` (the channel takes every event), or -1.
    qsizetype oberixPushOf(EventType type) const
    {
        const QList<LoopbackHttpServer::Request> pushes = oberixServer.requestsTo("/bridge/event/push");
        for (qsizetype i = 0; i < pushes.size(); ++i) {
            // Matched by title inside the remark, as the other events of the same reading are
            // pushed too. The first match wins, and since the index counts all pushes, two results
            // can be compared to tell which event went out earlier.
            if (pushes[i].json().value(QStringLiteral("remark")).toString().contains(type.title()))
                return i;
        }
        return -1;
    }

    static QString titleOf(EventType type) { return type.title(); }
};

} // namespace

TEST_F(AlarmDeliveryTest, TheAlarmGoesOutAtOnceAndItsRecordLandsLaterWithTheEventsTime)
{
    QSignalSpy stored(&insert, &AddEventsAndFailuresToDatabaseService::stored);
    // Held in an optional so that the test can let go of the database midway with `reset`, not
    // only at the end of the scope.
    std::optional<DatabaseHold> hold(db.database());

    // Taken right before and right after the reading, these two bound the time the failure's
    // record may carry. The format is fixed in width and runs from year to second, so comparing
    // the strings compares the times.
    const QString failedFrom = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    status.publish(Reading::battery());
    const QString failedTo = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(
        waitUntil([&] { return telegramTexts().size() == 1 && oberixPushOf(EventType::gridFailure) >= 0; }, 10s))
        << "the failure did not reach Telegram and Oberix while the database and the mail server waited";
    EXPECT_TRUE(telegramTexts().first().startsWith(titleOf(EventType::gridFailure)));
    // Still empty although both messages are out: the delivery did not wait for the insert.
    EXPECT_TRUE(stored.isEmpty());

    // The mains come back in a later second, the database still busy.
    pumpEvents(1100ms);
    status.publish(Reading::mains());
    ASSERT_TRUE(waitUntil(
        [&] { return telegramTexts().size() == 2 && oberixPushOf(EventType::gridReestablished) >= 0; }, 10s));
    EXPECT_TRUE(telegramTexts().last().startsWith(titleOf(EventType::gridReestablished)));
    // The return must also come after the failure on the Oberix channel, not just arrive.
    EXPECT_GT(oberixPushOf(EventType::gridReestablished), oberixPushOf(EventType::gridFailure));
    EXPECT_TRUE(stored.isEmpty());
    // Times have whole seconds, so the release has to fall in a later second for the strict
    // comparison below to hold. With the return at 10:00:02.9 the release comes no earlier than
    // 10:00:04.0, and 02 sorts before 04.
    pumpEvents(1100ms);

    const QString releasedAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    hold.reset();
    // The failure raises the input voltage and the frequency too; the return
    // clears those silently.
    ASSERT_TRUE(waitUntil([&] { return stored.size() == 4; }, 10s));
    // Ids follow the order of insertion: rows 0 and 1 are the input voltage and the frequency, row
    // 2 is the failure and row 3 the return. The order has to survive the wait for the database.
    const QList<SqlRow> rows =
        db.query(QStringLiteral("SELECT alert_description, created_at FROM events_and_failures ORDER BY id"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].value(QStringLiteral("alert_description")).toString(), QStringLiteral("Falha na rede elétrica"));
    EXPECT_EQ(rows[3].value(QStringLiteral("alert_description")).toString(),
              QStringLiteral("Rede elétrica reestabelecida"));
    const QString failedAt = rows[2].value(QStringLiteral("created_at")).toString();
    // A record dated at its insert would lie after the release, more than two seconds past this
    // window; passing means the time was fixed when the event was raised.
    EXPECT_GE(failedAt, failedFrom);
    EXPECT_LE(failedAt, failedTo);
    const QString backAt = rows[3].value(QStringLiteral("created_at")).toString();
    EXPECT_GT(backAt, failedAt);
    // Strictly before the release, so the return too is dated by its event and not by the late
    // write.
    EXPECT_LT(backAt, releasedAt);
    // Only the mails still wait, for the server's greeting.
    EXPECT_EQ(telegramTexts().size(), 2);
}
