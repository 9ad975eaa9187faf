/*
 * Checks how NotificationMediator spreads an event over the in-app, e-mail, Telegram and Oberix
 * channels, and how AppNotifier hands events and errors to its listeners. The in-memory stores are
 * filled first, then the three configurations read them, and the mediator goes by those when it
 * picks the fake channels to call. The fakes write to one shared log in call order, while the real
 * AppNotifier is observed through its signals. Reads and signals arrive through the event loop, so
 * the tests wait for a result, or let the loop run briefly before they conclude that nothing came.
 */
#include "app/core/data/services/notifiers/notification_mediator.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/titled_exception.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Records what it was sent into a shared log; may fail with a given error.
class FakeNotifier : public INotifier
{
public:
    FakeNotifier(NotificationType type, QStringList &log) : m_type(type), m_log(log) {}
    NotificationType type() const override { return m_type; }
    QCoro::Task<void> send(Event event) override
    {
        // The entry is written before the failure is raised, so a channel that throws still counts
        // as reached. It holds the number of the type, a colon and the event name.
        m_log.append(QStringLiteral("%1:%2").arg(int(m_type)).arg(event.type.name()));
        // An exception thrown inside the coroutine is kept in its task, so the caller meets it
        // when it awaits the task and not at the call to send().
        if (fail)
            fail();
        co_return;
    }
    std::function<void()> fail;

private:
    NotificationType m_type;
    // Held by reference, so the list must outlive the fake; the fixture declares log ahead of its
    // fakes for that reason.
    QStringList &m_log;
};

struct MediatorFixture : ::testing::Test {
    MemoryStorage prefs;
    MemoryStorage secure;
    QStringList log;
    FakeNotifier email{NotificationType::email, log};
    FakeNotifier telegram{NotificationType::telegram, log};
    FakeNotifier oberix{NotificationType::oberix, log};
    AppNotifier app;
    std::unique_ptr<EmailNotifierConfiguration> emailConfig;
    std::unique_ptr<TelegramNotifierConfiguration> telegramConfig;
    std::unique_ptr<OberixNotificationConfiguration> oberixConfig;
    std::unique_ptr<NotificationMediator> mediator;
    FakeNotifier appProbe{NotificationType::app, log};

    // Builds the configurations and the mediator late, so that a test can fill the stores before
    // the first read. A failed ASSERT_TRUE leaves this function and not the calling test, and it
    // needs the void return type.
    void start()
    {
        emailConfig = std::make_unique<EmailNotifierConfiguration>(prefs);
        telegramConfig = std::make_unique<TelegramNotifierConfiguration>(prefs);
        oberixConfig = std::make_unique<OberixNotificationConfiguration>(secure);
        mediator = std::make_unique<NotificationMediator>(*emailConfig, *telegramConfig, *oberixConfig,
                                                          QList<INotifier *>{&email, &telegram, &oberix}, app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mediator->activeNotifiers().isEmpty(); }, 10000));
        QTest::qWait(50); // the three configurations finish their first read
    }

    // Dispatches and returns which channels got it ("app" stands for the in-app one).
    QStringList dispatch(EventType type)
    {
        log.clear();
        QSignalSpy appSpy(&app, &AppNotifier::eventSent);
        waitForTask(mediator->call(Event{type, std::nullopt}));
        // The in-app signal may come after call() has finished, hence the wait. Its result is
        // ignored, because an event that the in-app channel does not take is a valid outcome and
        // simply uses up the 200 ms.
        appSpy.wait(200);
        QStringList got;
        if (!appSpy.isEmpty())
            got.append(QStringLiteral("app"));
        // The result keeps the order in which the fakes were called, placed behind app. The text
        // ahead of the colon selects the name: 0 becomes email, 1 telegram and anything else
        // oberix.
        for (const QString &entry : std::as_const(log))
            got.append(entry.section(':', 0, 0) == "0" ? "email" : entry.section(':', 0, 0) == "1" ? "telegram" : "oberix");
        return got;
    }

    void set(MemoryStorage &store, const QString &key, const QVariant &value)
    {
        // The setter follows the type of the value and not the key, so a test can store the number
        // 3 under a key that is meant for a list.
        if (value.typeId() == QMetaType::QStringList)
            waitForTask(store.setList(key, value.toStringList()));
        else
            waitForTask(store.set(key, value));
    }
};

} // namespace

TEST_F(MediatorFixture, NothingStoredOnlyTheAppChannelTakesEvents)
{
    start();
    // The in-app channel filters as well: with empty stores it takes the two failures, but neither
    // the input voltage nor the frequency event.
    const struct {
        EventType type;
        QStringList channels;
    } cases[] = {
        {EventType::gridFailure, {"app"}},
        {EventType::criticalFailure, {"app"}},
        {EventType::inputVoltage, {}},
        {EventType::frequency, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dispatch(c.type), c.channels) << c.type.name().toStdString();
}

// Before any store has been read (the configurations read after the event
// loop turns), an event already reaches the in-app channel.
TEST_F(MediatorFixture, AnEventRaisedAtStartUpIsNotLost)
{
    emailConfig = std::make_unique<EmailNotifierConfiguration>(prefs);
    telegramConfig = std::make_unique<TelegramNotifierConfiguration>(prefs);
    oberixConfig = std::make_unique<OberixNotificationConfiguration>(secure);
    mediator = std::make_unique<NotificationMediator>(*emailConfig, *telegramConfig, *oberixConfig,
                                                      QList<INotifier *>{&email, &telegram, &oberix}, app);
    QSignalSpy appSpy(&app, &AppNotifier::eventSent);
    waitForTask(mediator->call(Event{EventType::gridFailure, std::nullopt}));
    // wait() succeeds on a signal that arrives after it is called, so this also shows that the
    // delivery comes after call() has finished.
    ASSERT_TRUE(appSpy.wait(10000));
    EXPECT_EQ(appSpy.size(), 1);
}

TEST_F(MediatorFixture, SelectionsAndCriticalFailure)
{
    // Critical failure is in neither selection, yet it goes to both enabled channels. Oberix is
    // not switched on in the store and gets nothing.
    prefs.put(StorageKeys::emailAlertsEnabled, true);
    prefs.put(StorageKeys::emailSelectedFields, QStringList{"lowBattery", "noSuchEvent"});
    prefs.put(StorageKeys::isTelegramEnabled, true);
    prefs.put(StorageKeys::telegramSelectedFields, QStringList{"blockedEvent"});
    start();
    const struct {
        EventType type;
        QStringList channels;
    } cases[] = {
        // An unknown stored name is skipped; the rest of the selection holds.
        {EventType::lowBattery, {"app", "email"}},
        {EventType::blockedEvent, {"app", "telegram"}},
        {EventType::criticalFailure, {"app", "email", "telegram"}},
        {EventType::gridFailure, {"app"}},
    };
    for (int round = 0; round < 50; ++round) {
        for (const auto &c : cases)
            ASSERT_EQ(dispatch(c.type), c.channels) << c.type.name().toStdString();
    }
    // The critical-failure rule never leaks into the stored selection.
    EXPECT_EQ(findConfig(emailConfig->configs(), NotificationType::email)->enabledEventAlerts,
              (QList<EventType>{EventType::lowBattery}));
}

TEST_F(MediatorFixture, ChannelsKeepTheOrderInWhichTheyFirstBecameActive)
{
    prefs.put(StorageKeys::isTelegramEnabled, true);
    prefs.put(StorageKeys::telegramSelectedFields, QStringList{"gridFailure"});
    start();
    EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "telegram"}));

    set(prefs, StorageKeys::emailSelectedFields, QStringList{"gridFailure"});
    set(prefs, StorageKeys::emailAlertsEnabled, true);
    set(secure, StorageKeys::isOberixEnabled, QStringLiteral("true"));
    // E-mail and Oberix follow in the order they were switched on, although the mediator was given
    // e-mail ahead of Telegram. Oberix takes the event with no selection stored for it.
    EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "telegram", "email", "oberix"}));

    // Off and on again: it keeps its place and gets nothing while off.
    set(prefs, StorageKeys::isTelegramEnabled, false);
    EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "email", "oberix"}));
    set(prefs, StorageKeys::isTelegramEnabled, true);
    EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "telegram", "email", "oberix"}));

    // A value of the wrong type changes nothing.
    set(prefs, StorageKeys::emailAlertsEnabled, QStringLiteral("yes"));
    set(prefs, StorageKeys::emailSelectedFields, 3);
    EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "telegram", "email", "oberix"}));
}

TEST_F(MediatorFixture, FailuresAreRoutedAndNeverReachTheCaller)
{
    prefs.put(StorageKeys::emailAlertsEnabled, true);
    prefs.put(StorageKeys::emailSelectedFields, QStringList{"gridFailure"});
    prefs.put(StorageKeys::isTelegramEnabled, true);
    prefs.put(StorageKeys::telegramSelectedFields, QStringList{"gridFailure"});
    secure.put(StorageKeys::isOberixEnabled, true);
    start();
    QSignalSpy errors(&app, &AppNotifier::errorAdded);
    // What reaches the error dialog: the family and its Portuguese title,
    // per channel (e-mail first, then Telegram).
    struct Reported {
        bool emailFamily; // of the Telegram channel's report
        QString emailTitle;
        QString telegramTitle;
    };
    // A row without a Reported value expects silence: a time-out and a refused connection raise no
    // error on either channel.
    const struct {
        const char *name;
        std::function<void()> fail;
        std::optional<Reported> reported;
    } cases[] = {
        {"time-out", [] { throw HttpTimeoutError(std::chrono::seconds(5)); }, std::nullopt},
        {"refused connection", [] { throw HttpConnectionError("refused"); }, std::nullopt},
        {"a failure with its own texts", [] { throw EmailAuthenticationError(); },
         Reported{true, QStringLiteral("Falha de autenticação"), QStringLiteral("Falha de autenticação")}},
        {"an internal failure in English", [] { throw std::logic_error("other"); },
         Reported{false, QStringLiteral("Erro!"), QStringLiteral("Falha no envio pelo Telegram!")}},
    };
    // An exception_ptr reveals its type only when it is rethrown, so the helper throws it again
    // and catches by type. The check on what() makes sure that the text of the logic_error,
    // "other", does not come through.
    const auto titleOf = [](const QVariant &error) {
        try {
            std::rethrow_exception(error.value<std::exception_ptr>());
        } catch (const TitledException &e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("other")));
            return e.title();
        } catch (...) {
        }
        return QStringLiteral("not a titled error");
    };
    // Matches by base class, so EmailAuthenticationError counts as well. That error keeps its
    // family on the Telegram channel, while a logic_error becomes an e-mail error on the e-mail
    // channel alone.
    const auto isEmailFamily = [](const QVariant &error) {
        try {
            std::rethrow_exception(error.value<std::exception_ptr>());
        } catch (const EmailException &) {
            return true;
        } catch (...) {
        }
        return false;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Oberix is left to succeed, so a reported case yields two errors and not three.
        email.fail = c.fail;
        telegram.fail = c.fail;
        // Every channel is still served after a failing one.
        EXPECT_EQ(dispatch(EventType::gridFailure), (QStringList{"app", "email", "telegram", "oberix"}));
        if (c.reported) {
            // The indices below rely on the call order, e-mail at 0 and Telegram at 1, and waiting
            // for two reports keeps them in range.
            ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 2; }, 5000));
            EXPECT_TRUE(isEmailFamily(errors[0][0]));
            EXPECT_EQ(isEmailFamily(errors[1][0]), c.reported->emailFamily);
            EXPECT_EQ(titleOf(errors[0][0]), c.reported->emailTitle);
            EXPECT_EQ(titleOf(errors[1][0]), c.reported->telegramTitle);
        } else {
            // An absence cannot be waited for, so the loop runs for 50 ms to give a stray report
            // time to appear.
            QTest::qWait(50);
            EXPECT_TRUE(errors.isEmpty());
        }
    }
}

TEST(AppNotifierTest, DeliversInOrderOnlyToListenersPresent)
{
    AppNotifier app;
    app.addError(std::make_exception_ptr(EmailAuthenticationError())); // nobody listens yet
    // Lets a queued delivery run while there is no listener. The error is then gone before the
    // spies connect, and it must not be replayed to them.
    QCoreApplication::processEvents();
    QSignalSpy events(&app, &AppNotifier::eventSent);
    QSignalSpy errors(&app, &AppNotifier::errorAdded);
    waitForTask(app.send(Event{EventType::gridFailure, std::nullopt}));
    waitForTask(app.send(Event{EventType::lowBattery, "20"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 5000));
    EXPECT_EQ(events[0][0].value<Event>(), (Event{EventType::gridFailure, std::nullopt}));
    EXPECT_EQ(events[1][0].value<Event>(), (Event{EventType::lowBattery, "20"}));
    QTest::qWait(20);
    EXPECT_TRUE(errors.isEmpty());
}
