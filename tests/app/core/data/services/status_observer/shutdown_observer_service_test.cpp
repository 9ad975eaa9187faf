/*
 * Plays power outages against ShutdownObserverService and checks what comes out of it: calls of
 * the shutdown command, commands to the UPS, saved rows and notices to the user. Settings go into
 * storage first, then the observer is built, then readings are published to it. Outage time is
 * simulated: it moves only when a test advances the manual clock, usually a second at a time with
 * a reading after each step. The shutdown command and storage run in real time instead, so their
 * effects are awaited through the event loop. The start-up test builds its own set of objects for
 * each case, because a stored record has to exist before the observer does.
 */
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "platform/posix/boot_id.h"
#include "support/fake_status_service.h"
#include "support/fake_ups_serial_service.h"
#include "support/manual_timekeeper.h"
#include "support/recording_outcome_notifier.h"
#include "support/recording_saving_handler.h"
#include "support/shutdown_log.h"
#include "support/status_readings.h"
#include "support/wait_for_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Row = RecordingSavingHandler::Row;
// Title of the rows about the shutdown itself. The row written when a start finds the mains back
// carries a different title.
const QString shutdownText = QStringLiteral("Shutdown");

// Member order matters. The storage takes its path from dir and shutdownUPS is built on ups, so
// those come first; observer is last, so it is destroyed before the objects it was given.
struct AutomaticShutdownTest : ::testing::Test {
    QTemporaryDir dir;
    ShutdownLog shutdownLog;
    ManualTimekeeper clock;
    FakeStatusService status;
    FakeUpsSerialService ups;
    RecordingSavingHandler records;
    RecordingOutcomeNotifier notifier;
    SharedPreferencesStorage storage{dir.filePath(QStringLiteral("prefs.json"))};
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS{ups};
    std::unique_ptr<ShutdownObserverService> observer;

    // Units differ: awake and timer are minutes, popup is seconds. With (true, 5, 2, 30) the
    // computer is told "+5", the warning comes after 30 s and the UPS gets "S 2" after 300 s. Each
    // write is awaited, so the next step finds the values stored.
    void configure(bool enabled, int awake, int timer, int popup)
    {
        waitForTask(storage.set(ShutdownObserverService::enabledKey, enabled));
        waitForTask(storage.set(ShutdownObserverService::awakeTimeKey, awake));
        waitForTask(storage.set(ShutdownObserverService::shutdownTimerKey, timer));
        waitForTask(storage.set(ShutdownObserverService::popupKey, popup));
    }

    // May be called again in one test. The new observer is built before the assignment destroys
    // the old one, so the old one should have no command running by then.
    void start()
    {
        observer = std::make_unique<ShutdownObserverService>(status, storage, shutdownUPS, records, shutdownPC,
                                                             notifier, clock);
        // Only a bound: with the automatic shutdown off it never turns on.
        (void)QTest::qWaitFor([this] { return observer->isEnabled(); }, 2000);
    }

    // Goes in steps of one second rather than one jump, so the observer gets a reading for every
    // second, as in a real outage. The reading that began the outage is published beforehand at
    // second 0, so after pass(29s) the outage is 29 s old.
    void pass(std::chrono::seconds span, const StatusModel &reading)
    {
        for (int i = 0; i < span.count(); ++i) {
            // The clock moves before the reading goes out, so the last reading of a pass falls
            // exactly on its end.
            clock.advance(1s);
            status.publish(reading);
            QCoreApplication::processEvents();
        }
    }

    // Waits in real time, up to 10 s, with the event loop running; the manual clock stands still
    // meanwhile, so no deadline comes nearer. Gives false on a timeout, which is why callers check
    // the result.
    bool settle(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }

    // No `shutdown` may still be running when the observer goes away.
    void TearDown() override
    {
        // A test that never called start() has no observer to wait for.
        if (observer)
            settle([this] { return !observer->isCommandRunning(); });
    }
};

} // namespace

TEST(AutomaticShutdownWarning, TimeLeftText)
{
    struct Case {
        int awakeMinutes;
        int popupSeconds;
        const char *text;
    };
    // The text is awake time less popup time: 5 * 60 - 30 = 270 s gives "4:30". Seconds are not
    // padded ("0:5"), minutes do not roll over into hours ("89:30"), and 60 - 90 = -30 s is held
    // at "0:0".
    const std::vector<Case> cases = {{5, 30, "4:30"}, {1, 55, "0:5"}, {90, 30, "89:30"}, {1, 90, "0:0"}};
    for (const Case &c : cases)
        EXPECT_EQ(ShutdownObserverService::remainingText(c.awakeMinutes, c.popupSeconds), QString::fromLatin1(c.text));
}

TEST_F(AutomaticShutdownTest, MainsFailureShutsTheComputerAndThenTheUpsDown)
{
    configure(true, 5, 2, 30);
    start();
    // The spy is attached before the first reading, and the count is checked right after it with
    // no wait: the signal must go out during publish() itself.
    QSignalSpy running(observer.get(), &ShutdownObserverService::stream);
    status.publish(Reading::battery());
    EXPECT_EQ(running.count(), 1);
    EXPECT_TRUE(settle([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+5")}; }));
    // The last field of a row marks a failure: it is false here and true in the "Falha no evento"
    // rows.
    EXPECT_EQ(records.rows, (QList<Row>{{shutdownText, QStringLiteral("Shutdown iniciado"), false}}));

    // The warning is due 30 s into the outage, so 29 s must give nothing and one more second must
    // give it.
    pass(29s, Reading::battery());
    EXPECT_TRUE(notifier.events.isEmpty());
    pass(1s, Reading::battery());
    EXPECT_EQ(notifier.events, (QList<Event>{{EventType::shutdownInitiated, QStringLiteral("4:30")}}));

    // 30 s are already gone, so 269 more make 299, one second short of the 5 * 60 = 300 s
    // deadline. The next second reaches it and the UPS command goes out.
    pass(270s - 1s, Reading::battery());
    EXPECT_TRUE(ups.commands.isEmpty());
    pass(1s, Reading::battery());
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("S 2")});
    // Switching the UPS off adds neither a row nor a second call of the shutdown command.
    EXPECT_EQ(records.rows.size(), 1);
    EXPECT_EQ(shutdownLog.calls().size(), 1);
}

TEST_F(AutomaticShutdownTest, MainsOrATestSuspendIt)
{
    // Two readings end the outage: the mains, or a battery reading with the test bit set, since a
    // battery test also runs on battery.
    const std::vector<StatusModel> returns = {Reading::mains(),
                                              Reading::withBits(Reading::battery(), StatusModel::TestBit)};
    configure(true, 5, 2, 30);
    start();
    for (const StatusModel &back : returns) {
        // The same observer serves both rounds, so the recordings are emptied and the log file
        // deleted; the counts below then belong to one round.
        records.rows.clear();
        notifier.events.clear();
        QFile::remove(shutdownLog.path());
        status.publish(Reading::battery());
        // 120 s lies after the warning at 30 s and before the deadline at 300 s, so there is a
        // running shutdown left to suspend.
        pass(120s, Reading::battery());
        status.publish(back);
        EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 2; }));
        EXPECT_EQ(shutdownLog.calls(), (QStringList{QStringLiteral("+5"), QStringLiteral("-c")}));
        EXPECT_EQ(records.rows.last(), (Row{shutdownText, QStringLiteral("Shutdown não executado"), false}));
        EXPECT_EQ(notifier.events.last(), (Event{EventType::shutdownSuspended, std::nullopt}));
        // Twice the 300 s awake time: a deadline that outlived the suspension would show up as a
        // UPS command.
        pass(600s, Reading::mains());
        EXPECT_TRUE(ups.commands.isEmpty());
        EXPECT_FALSE(observer->isShutdownActive());
    }
}

TEST_F(AutomaticShutdownTest, UserCancelHoldsForTheRestOfTheOutage)
{
    configure(true, 5, 2, 30);
    start();
    status.publish(Reading::battery());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 1; }));
    // Cancelled by the user rather than by a reading. The command still goes out as the second
    // call, but no "não executado" row and no suspension notice follow.
    observer->cancel();
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 2; }));
    // 600 s on battery passes both the warning and the deadline, so neither may fire once the user
    // has cancelled.
    pass(600s, Reading::battery());
    EXPECT_EQ(records.rows.size(), 1);
    EXPECT_TRUE(notifier.events.isEmpty());
    EXPECT_TRUE(ups.commands.isEmpty());
    EXPECT_EQ(shutdownLog.calls().size(), 2);

    // The mains reading ends the outage the cancel applied to, so the next battery reading begins
    // a new one and makes the third call.
    status.publish(Reading::mains());
    status.publish(Reading::battery());
    EXPECT_TRUE(observer->isShutdownActive());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 3; }));
}

TEST_F(AutomaticShutdownTest, DisablingDoesNotCancelButTheMainsStillSuspend)
{
    configure(true, 5, 2, 30);
    start();
    status.publish(Reading::battery());
    // Switched off in mid-outage: the setting decides whether a shutdown begins, not whether a
    // running one goes on.
    waitForTask(storage.set(ShutdownObserverService::enabledKey, false));
    pass(60s, Reading::battery());
    EXPECT_TRUE(observer->isShutdownActive());
    status.publish(Reading::mains());
    EXPECT_FALSE(observer->isShutdownActive());
    // The start and the cancel. The mains take the shutdown back even while the setting is off.
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 2; }));

    // Disabled: a new outage starts nothing.
    pass(10s, Reading::battery());
    EXPECT_FALSE(observer->isShutdownActive());
}

TEST_F(AutomaticShutdownTest, FailedComputerShutdownIsRecordedAndTheUpsStillGoesOff)
{
    // The exit code is set before the first battery reading, so the very first shutdown command
    // fails.
    shutdownLog.setExitCode(1);
    configure(true, 1, 3, 30);
    start();
    status.publish(Reading::battery());
    // The start row is written as well as the failure row. Only the presence of the failure row is
    // checked, not its position.
    EXPECT_TRUE(settle([&] { return records.rows.size() == 2; }));
    EXPECT_TRUE(records.rows.contains(Row{shutdownText, QStringLiteral("Falha no evento"), true}));
    EXPECT_EQ(notifier.errors.size(), 1);
    // 60 s is the whole awake time of 1 minute. The UPS still has to be told, because its command
    // does not depend on the computer's having worked.
    pass(60s, Reading::battery());
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("S 3")});
}

TEST_F(AutomaticShutdownTest, AFailedRecordStopsNothing)
{
    // Saving fails from the start, yet the command, the warning after 10 s and the UPS command
    // after 60 s must still come.
    records.failing = true;
    configure(true, 1, 1, 10);
    start();
    status.publish(Reading::battery());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }));
    pass(60s, Reading::battery());
    EXPECT_EQ(notifier.types(), QList<EventType>{EventType::shutdownInitiated});
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("S 1")});
}

TEST_F(AutomaticShutdownTest, SettingsWrittenWhileRunningTakeEffect)
{
    // With the setting off, start() waits out its full 2 s before going on.
    configure(false, 1, 1, 30);
    start();
    status.publish(Reading::battery());
    EXPECT_FALSE(observer->isShutdownActive());
    configure(true, 2, 4, 15);
    // Goes through the mains so that the battery reading after it begins an outage under the new
    // settings.
    status.publish(Reading::mains());
    status.publish(Reading::battery());
    EXPECT_TRUE(observer->isShutdownActive());
    // 2 * 60 - 15 = 105 s remain when the warning comes, hence "1:45"; the 105 s passed below then
    // reach the deadline at 120 s.
    pass(15s, Reading::battery());
    EXPECT_EQ(notifier.events, (QList<Event>{{EventType::shutdownInitiated, QStringLiteral("1:45")}}));
    pass(105s, Reading::battery());
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("S 4")});
}

// What a start finds of a shutdown that was running when the program ended,
// by the first reading.
TEST(AutomaticShutdownAtStartUp, AStoredShutdownGoesOnOrIsTakenBack)
{
    // Expected rows, kept apart because their order counts: where both are written, the suspension
    // comes before the return of the mains.
    const Row back{QStringLiteral("Atualização em tempo real"), QStringLiteral("Rede elétrica reestabelecida"), false};
    const Row suspended{shutdownText, QStringLiteral("Shutdown não executado"), false};
    const Row started{shutdownText, QStringLiteral("Shutdown iniciado"), false};
    struct Case {
        const char *name;
        bool sameBoot;
        int secondsLeft; // to the stored deadline, from the first reading
        bool onBattery;
        QStringList shutdownCalls;
        QList<Row> rows;
        // The UPS command a minute after the first reading.
        QStringList upsCommands;
        bool active;
        bool upsSent = false; // the UPS command had gone out before the program ended
    };
    // On battery in the same boot the stored shutdown goes on, and a deadline already past sends
    // the UPS command within the minute. With the mains back, "-c" is expected if the deadline is
    // still ahead or the UPS command had gone out; otherwise only the return is recorded. After a
    // restart the stored shutdown no longer counts: battery begins a new one, and its 3 minutes
    // outlast the minute played here, so no UPS command is due.
    const std::vector<Case> cases = {
        {"still on battery", true, 40, true, {}, {}, {QStringLiteral("S 2")}, true},
        {"still on battery past the deadline", true, -5, true, {}, {}, {QStringLiteral("S 2")}, true},
        {"mains back", true, 40, false, {QStringLiteral("-c")}, {suspended, back}, {}, false},
        {"mains back past the deadline", true, -5, false, {}, {back}, {}, false},
        {"the computer restarted, on battery", false, 40, true, {QStringLiteral("+3")}, {started},
         {}, true},
        {"the computer restarted, mains back", false, 40, false, {}, {back}, {}, false},
        {"mains back after the UPS command", true, -5, false, {QStringLiteral("-c")}, {suspended, back},
         {QStringLiteral("C")}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ShutdownLog shutdownLog;
        ManualTimekeeper clock;
        FakeStatusService status;
        FakeUpsSerialService ups;
        RecordingSavingHandler records;
        RecordingOutcomeNotifier notifier;
        SharedPreferencesStorage storage{dir.filePath(QStringLiteral("prefs.json"))};
        ShutdownPCEvent shutdownPC;
        ShutdownUPSEvent shutdownUPS{ups};
        waitForTask(storage.set(ShutdownObserverService::enabledKey, true));
        // These differ from the stored record on purpose: "S 2" shows the stored minutes were
        // used, "+3" that a new shutdown took the current settings.
        waitForTask(storage.set(ShutdownObserverService::awakeTimeKey, 3));
        waitForTask(storage.set(ShutdownObserverService::shutdownTimerKey, 4));
        RunningShutdownRecord stored;
        // A negative secondsLeft puts the deadline before the first reading.
        stored.deadline = clock.now().addSecs(c.secondsLeft);
        stored.upsMinutes = 2;
        stored.warningAt = clock.now().addSecs(-10);
        // The boot id tells a restart of the program from one of the computer, which would have
        // ended any pending shutdown command.
        stored.boot = c.sameBoot ? currentBootId() : QStringLiteral("another-boot");
        stored.upsSent = c.upsSent;
        // Has to be stored before the observer is built, as it would be at a real start.
        waitForTask(storage.set(QString(StorageKeys::runningShutdown), stored.toJson()));

        ShutdownObserverService observer(status, storage, shutdownUPS, records, shutdownPC, notifier, clock);
        // Settings are read asynchronously, so the first reading waits until they are in effect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return observer.isEnabled(); }, 2000));
        const StatusModel reading = c.onBattery ? Reading::battery() : Reading::mains();
        status.publish(reading);
        // Where no call is expected this holds at once, so the calls are compared again after the
        // minute has passed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls().size() == c.shutdownCalls.size(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !observer.isCommandRunning(); }, 10000));
        // 60 s goes past the 40 s deadline but stays short of the 180 s of a newly begun shutdown.
        for (int i = 0; i < 60; ++i) {
            clock.advance(1s);
            status.publish(reading);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(shutdownLog.calls(), c.shutdownCalls);
        EXPECT_EQ(records.rows, c.rows);
        EXPECT_EQ(ups.commands, c.upsCommands);
        EXPECT_EQ(observer.isShutdownActive(), c.active);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !observer.isCommandRunning(); }, 10000));
        // Taken back or begun anew: a later start finds only what runs now.
        const std::optional<QString> left = waitForTask(storage.get<QString>(QString(StorageKeys::runningShutdown)));
        EXPECT_EQ(left.has_value(), c.active);
    }
}

TEST_F(AutomaticShutdownTest, AnUnsentUpsCommandIsRecordedOnceAndSentAtTheNextReadingOnBattery)
{
    configure(true, 1, 2, 30);
    start();
    status.publish(Reading::battery());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 1; }));
    // The link drops after the shutdown began and before the deadline, so only the UPS command is
    // affected.
    ups.connected = false;
    pass(60s, Reading::battery());
    EXPECT_TRUE(ups.commands.isEmpty());
    // One failure row for the unsent command, after the start row.
    EXPECT_EQ(records.rows, (QList<Row>{{shutdownText, QStringLiteral("Shutdown iniciado"), false},
                                        {shutdownText, QStringLiteral("Falha no evento"), true}}));
    EXPECT_EQ(notifier.errors.size(), 1);
    ups.connected = true;
    // Three readings with the link back: the command goes at once and is not repeated, and no
    // further row is added.
    pass(3s, Reading::battery());
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("S 2")});
    EXPECT_EQ(records.rows.size(), 2);

    // Lost again on a new outage, and the mains come back first: nothing goes.
    status.publish(Reading::mains());
    status.publish(Reading::battery());
    // First start, its cancel when the mains came back, and the start of the second outage.
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 3; }));
    ups.connected = false;
    // One second beyond the 60 s deadline, so the second command has already failed to go out when
    // the link returns.
    pass(61s, Reading::battery());
    ups.connected = true;
    status.publish(Reading::mains());
    pass(3s, Reading::mains());
    // Only the first outage's command had gone out, and only it was taken back.
    EXPECT_EQ(ups.commands, (QStringList{QStringLiteral("S 2"), QStringLiteral("C")}));
}

// The mains come back after the UPS was told to switch off: its cancel goes
// out, and what is done to the computer and recorded follows from whether
// the UPS got it.
TEST_F(AutomaticShutdownTest, MainsBackAfterTheUpsCommandTakeItBackOrKeepTheComputersShutdown)
{
    const Row suspended{shutdownText, QStringLiteral("Shutdown não executado"), false};
    const Row carriedOut{shutdownText, QStringLiteral("Shutdown executado"), false};
    struct Case {
        const char *name;
        bool writeFails;
        bool connected;
        QStringList upsCommands;
        QStringList shutdownCalls;
        Row record;
        QList<Event> events;
        int errors;
    };
    // When the cancel gets through, the computer's shutdown is cancelled too. When it does not,
    // the UPS will still cut the power, so the computer keeps its shutdown, the row says it was
    // carried out, and the user gets an error instead of a suspension notice. A failed write still
    // appears among the UPS commands; with the link gone nothing does.
    const std::vector<Case> cases = {
        {"the cancel reaches the UPS", false, true, {QStringLiteral("S 2"), QStringLiteral("C")},
         {QStringLiteral("+1"), QStringLiteral("-c")}, suspended, {{EventType::shutdownSuspended, std::nullopt}}, 0},
        {"the cancel is not written", true, true, {QStringLiteral("S 2"), QStringLiteral("C")},
         {QStringLiteral("+1")}, carriedOut, {}, 1},
        {"the link is gone", false, false, {QStringLiteral("S 2")}, {QStringLiteral("+1")}, carriedOut, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the cases, so the log, the recordings and the faults of the
        // previous one are cleared before a new observer starts.
        QFile::remove(shutdownLog.path());
        ups.commands.clear();
        ups.writeFails = false;
        ups.connected = true;
        records.rows.clear();
        notifier.events.clear();
        notifier.errors.clear();
        // A popup time of 90 s lies beyond the 60 s awake time, so the warning is not due while
        // the battery minute runs.
        configure(true, 1, 2, 90);
        start();
        status.publish(Reading::battery());
        pass(60s, Reading::battery());
        // The rest only makes sense once the UPS has been told to switch off, so the test stops
        // here otherwise.
        ASSERT_EQ(ups.commands, QStringList{QStringLiteral("S 2")});
        ups.writeFails = c.writeFails;
        ups.connected = c.connected;
        // Leaves only what the return of the mains causes.
        notifier.events.clear();
        status.publish(Reading::mains());
        pass(3s, Reading::mains());
        EXPECT_TRUE(settle([&] { return shutdownLog.calls() == c.shutdownCalls && !observer->isCommandRunning(); }));
        EXPECT_EQ(ups.commands, c.upsCommands);
        EXPECT_EQ(shutdownLog.calls(), c.shutdownCalls);
        EXPECT_EQ(records.rows.last(), c.record);
        EXPECT_EQ(notifier.events, c.events);
        EXPECT_EQ(notifier.errors.size(), c.errors);
        EXPECT_FALSE(observer->isShutdownActive());
        // Nothing more follows from the later readings.
        ups.connected = true;
        ups.writeFails = false;
        // The link works again, yet a cancel that failed must not be tried later, nor one that
        // succeeded be repeated.
        pass(5s, Reading::mains());
        EXPECT_TRUE(settle([&] { return !observer->isCommandRunning(); }));
        EXPECT_EQ(ups.commands, c.upsCommands);
        EXPECT_EQ(shutdownLog.calls(), c.shutdownCalls);
    }
}

// The mains come back while the UPS command is still being written: the
// cancel follows it, never goes before it.
TEST_F(AutomaticShutdownTest, MainsBackWhileTheUpsCommandIsBeingWrittenCancelItAfterIt)
{
    configure(true, 1, 2, 90);
    start();
    status.publish(Reading::battery());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }));
    // The delay is real time, while pass() only moves the manual clock. The command falls due at
    // the last of the 60 readings, so its write is still under way when the mains reading follows.
    ups.writeDelay = 300ms;
    pass(60s, Reading::battery());
    // The command is listed as soon as its write begins, which makes the order against the cancel
    // visible.
    ASSERT_EQ(ups.commands, QStringList{QStringLiteral("S 2")});
    status.publish(Reading::mains());
    // The shutdown counts as over at once, even though its cancel still has to wait for the write.
    EXPECT_FALSE(observer->isShutdownActive());
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 2 && !observer->isCommandRunning(); }));
    EXPECT_EQ(ups.commands, (QStringList{QStringLiteral("S 2"), QStringLiteral("C")}));
    EXPECT_EQ(shutdownLog.calls().last(), QStringLiteral("-c"));
    EXPECT_EQ(records.rows.last(), (Row{shutdownText, QStringLiteral("Shutdown não executado"), false}));
    EXPECT_EQ(notifier.events.last(), (Event{EventType::shutdownSuspended, std::nullopt}));
}
