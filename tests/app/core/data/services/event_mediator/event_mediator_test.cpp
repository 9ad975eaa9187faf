/*
 * Drives the event mediator through battery tests, cancellations, refusals, beeper actions and
 * restarts, with recorders in place of the UPS, the notifications and the logs. A test body runs
 * an event with execute(), then feeds status readings second by second with pass() or stall(), and
 * the mediator judges the run from how long the UPS showed its test bit. Results are read from
 * ups.commands, notifier, records and autonomy, and from the stored key that lets a run survive a
 * restart. Work that finishes asynchronously is awaited with settle() before it is checked. The
 * recorders add up within a test body, so loops over cases clear them first.
 */
#include "app/core/data/errors/ups_not_connected_error.h"
#include "support/event_engine_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Row = RecordingSavingHandler::Row;

// Starts the engine before the test body, so the mediator finds no stored run to resume.
// ResumeTest below leaves out this step because it has to store a key first.
struct MediatorTest : ::testing::Test, EventEngine {
    void SetUp() override { start(); }
};

// A test whose bit shows for `bitSeconds` seconds after the UPS took the command.
struct TestCase {
    const char *name;
    int bitSeconds;
    EventType expected;
    // Text the notification carries. A quick test that succeeds or fails has none, while an
    // unknown result names the test.
    std::optional<QString> value;
    Row record;
    // Description and duration pairs expected in the autonomy log, which gets a row for a
    // successful test and stays empty otherwise.
    QList<QPair<QString, QString>> autonomyRows;
};

} // namespace

TEST_F(MediatorTest, QuickTestOutcomes)
{
    const QString quickText = QStringLiteral("Teste bateria (10s)");
    // The quick test lasts 10 s, so a bit shown for 12 s passes and one shown for 5 s fails. The
    // logged duration is the nominal 00:00:10, not the 12 s observed. If the bit is never seen
    // there is nothing to judge, which gives an unknown result that is not flagged as a failure.
    const std::vector<TestCase> cases = {
        {"bit for 12 s", 12, EventType::quickTestSuccess, std::nullopt, {quickText, QStringLiteral("Evento ok"), false},
         {{quickText, QStringLiteral("00:00:10")}}},
        {"bit for 5 s", 5, EventType::quickTestFailed, std::nullopt, {quickText, QStringLiteral("Falha no evento"), true}, {}},
        {"never shown", 0, EventType::unknownTestResult, quickText, {quickText, QStringLiteral("Nenhum"), false}, {}},
    };
    for (const TestCase &c : cases) {
        SCOPED_TRACE(c.name);
        notifier.events.clear();
        records.rows.clear();
        autonomy.rows.clear();
        execute(quick);
        EXPECT_EQ(mediator->ongoingEvent(), &quick);
        EXPECT_EQ(ups.commands.last(), QStringLiteral("T"));
        // With bitSeconds 0 this feeds no testing reading, so the mediator sees mains readings
        // from the start.
        pass(c.bitSeconds, testing());
        pass(3, Reading::mains());
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);
        ASSERT_EQ(notifier.events.size(), 1);
        EXPECT_EQ(notifier.events[0], (Event{c.expected, c.value}));
        EXPECT_EQ(records.rows, QList<Row>{c.record});
        EXPECT_EQ(autonomy.rows, c.autonomyRows);
        // The key is removed asynchronously, after the event has already been reported as over.
        EXPECT_TRUE(settle([this] { return !storedKey(); }));
    }
}

TEST_F(MediatorTest, RunningTestIsKeptUnderTheOngoingKey)
{
    execute(quick);
    EXPECT_TRUE(settle([this] { return storedKey().has_value(); }));
    // The key is a JSON object with one member, the test's name, holding its start time to the
    // millisecond. ResumeTest feeds the same format back in.
    EXPECT_EQ(storedKey(), QStringLiteral("{\"quickTest\":\"2025-03-05 14:07:09.123\"}"));

    minutes.minutes = 0;
    // Drops the "T" of the quick test, so that the check at the end sees commands sent from here
    // on.
    ups.commands.clear();
    pass(1, testing());
    // Refused while running, so the shared instance's minutes never reach the UPS.
    minutes.minutes = 5;
    execute(minutes);
    EXPECT_TRUE(ups.commands.isEmpty());
}

TEST_F(MediatorTest, MinutesTestOutcomes)
{
    struct Case {
        int minutes;
        int bitSeconds;
        EventType expected;
        QList<QPair<QString, QString>> rows;
    };
    // The bit has to last for the full nominal time: 240 s of a 5-minute test fail and 300 s
    // succeed. The 75-minute case checks that the duration rolls over into hours, as 01:15:00.
    const std::vector<Case> cases = {
        {5, 4 * 60, EventType::testFailed, {}},
        {5, 5 * 60, EventType::testSuccess, {{QStringLiteral("Teste bateria (5m)"), QStringLiteral("00:05:00")}}},
        {75, 75 * 60, EventType::testSuccess, {{QStringLiteral("Teste bateria (75m)"), QStringLiteral("01:15:00")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        notifier.events.clear();
        autonomy.rows.clear();
        minutes.minutes = c.minutes;
        execute(minutes);
        EXPECT_EQ(ups.commands.last(), QStringLiteral("T %1").arg(c.minutes));
        EXPECT_TRUE(settle([this] { return storedKey().has_value(); }));
        // The expected start is taken from the clock, so this has to be checked before pass()
        // moves time on.
        EXPECT_EQ(storedKey(), QStringLiteral("{\"minutesTest\":{\"eventStart\":\"%1\",\"minutes\":%2}}")
                                   .arg(clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                   .arg(c.minutes));
        // A task refused meanwhile sets other minutes on the shared instance.
        pass(10, testing());
        // The run must keep the minutes it started with. If it read the shared instance when it
        // ended, the 240 s of the first case would count as a passed 1-minute test and be reported
        // as "1".
        minutes.minutes = 1;
        execute(minutes);
        // Ten seconds of the bit have already passed above, so the total comes to bitSeconds.
        pass(c.bitSeconds - 10, testing());
        pass(3, Reading::mains());
        // The refusal of the second task comes first, then the verdict on the run it left
        // undisturbed.
        ASSERT_EQ(notifier.events.size(), 2);
        EXPECT_EQ(notifier.events[0].type, EventType::blockedEvent);
        EXPECT_EQ(notifier.events[1], (Event{c.expected, QString::number(c.minutes)}));
        EXPECT_EQ(autonomy.rows, c.rows);
    }
}

// This test has no fixed length, so the charge estimate at its end decides: 9.5 passes, 50 fails,
// and no estimate leaves the result unknown. The logged duration is the measured one, 1507 s = 25
// min 7 s.
TEST_F(MediatorTest, LowBatteryTestJudgedByTheEstimate)
{
    const QString text = QStringLiteral("Teste bateria (autonomia baixa)");
    struct Case {
        std::optional<double> estimate;
        EventType expected;
        QList<QPair<QString, QString>> rows;
    };
    const std::vector<Case> cases = {
        {9.5, EventType::lowBatteryTestSuccess, {{text, QStringLiteral("00:25:07")}}},
        {50, EventType::lowBatteryTestFailed, {}},
        {std::nullopt, EventType::unknownTestResult, {}},
    };
    for (const Case &c : cases) {
        notifier.events.clear();
        autonomy.rows.clear();
        execute(lowBattery);
        EXPECT_EQ(ups.commands.last(), QStringLiteral("TL"));
        pass(1506, testing()); // the clear bit is seen 1507 s after the start
        // Set just before the bit clears, because the estimate that counts is the one at the end.
        // In the second case the 9.5 of the first is still in place until here and must not decide
        // the verdict.
        charge.estimate = c.estimate;
        pass(5, Reading::mains());
        ASSERT_EQ(notifier.events.size(), 1);
        EXPECT_EQ(notifier.events[0].type, c.expected);
        EXPECT_EQ(autonomy.rows, c.rows);
    }
}

TEST_F(MediatorTest, CancellingATest)
{
    minutes.minutes = 5;
    execute(minutes);
    pass(4, testing());
    // Created after the start, so the one signal counted below is the change made by the cancel
    // itself.
    QSignalSpy ongoing(mediator.get(), &EventMediator::ongoingEventChanged);
    mediator->cancelLastEvent();
    EXPECT_EQ(ongoing.count(), 1);
    // Checked without settle(): the mediator is free as soon as cancelLastEvent() returns.
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    EXPECT_EQ(ups.commands.last(), QStringLiteral("CT"));
    EXPECT_TRUE(settle([this] { return !storedKey(); }));
    // The notification carries the minutes as text, while the record carries the full description.
    EXPECT_EQ(notifier.events, (QList<Event>{{EventType::testCanceled, QStringLiteral("5")}}));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Teste bateria (5m)"), QStringLiteral("Evento cancelado"), false}}));

    // The cancelled run ends silently; a new test started meanwhile stays.
    execute(quick);
    // Twenty seconds exceed the quick test's 10, yet it stays ongoing because the verdict waits
    // for the bit to clear. The single event counted below is still the earlier cancellation.
    pass(20, testing());
    EXPECT_EQ(mediator->ongoingEvent(), &quick);
    EXPECT_EQ(notifier.events.size(), 1);
    EXPECT_TRUE(autonomy.rows.isEmpty());
}

// With nothing ongoing, a cancel must produce neither a notification nor a "cancelled" record.
TEST_F(MediatorTest, CancelWhileIdleDoesNothing)
{
    mediator->cancelLastEvent();
    EXPECT_TRUE(notifier.events.isEmpty());
    EXPECT_TRUE(records.rows.isEmpty());
}

TEST_F(MediatorTest, RefusedWhileBusyOrWhileTheUpsShutsDown)
{
    // Day and month are written without leading zeros, and the time is the clock's 14:07. Time
    // does not move in this test, so both refusals share the text.
    const QString refusal = QStringLiteral("Teste bateria (10s) agendado para data 5/3/2025 e horário 14:07");
    execute(minutes);
    execute(quick);
    EXPECT_EQ(records.rows.last(), (Row{QStringLiteral("Teste bateria (10s)"), QStringLiteral("Evento não executado"), true}));
    EXPECT_EQ(notifier.events.last(), (Event{EventType::blockedEvent, refusal}));
    // Frees the mediator, so that the next refusal can come only from the UPS turning off.
    mediator->cancelLastEvent();

    status.setLast(Reading::withBits(Reading::mains(), StatusModel::TurningOffBit));
    // The list already holds the commands of the first run and its cancel, so the size is compared
    // instead of expecting an empty list.
    const int before = ups.commands.size();
    execute(quick);
    EXPECT_EQ(ups.commands.size(), before);
    EXPECT_EQ(notifier.events.last(), (Event{EventType::blockedEvent, refusal}));

    // No reading at all does not stand in the way.
    status.setLast(std::nullopt);
    execute(quick);
    EXPECT_EQ(mediator->ongoingEvent(), &quick);
}

TEST_F(MediatorTest, ArgumentErrorsFailAtOnceAndLeaveNoTrace)
{
    minutes.minutes = 0;
    // A bad argument is thrown to the caller before the mediator takes on the event. A refusal, by
    // contrast, does not throw but is recorded and notified.
    EXPECT_THROW(execute(minutes), ArgumentError);
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    EXPECT_TRUE(records.rows.isEmpty());
    EXPECT_TRUE(notifier.events.isEmpty());
}

TEST_F(MediatorTest, NoReadingKeepsTheTestWaiting)
{
    execute(quick);
    // Thirty seconds without a reading are three times the test's length, yet they neither end it
    // nor count against it. The 12 s of the bit that follow still make it a success.
    pass(30, std::nullopt);
    EXPECT_EQ(mediator->ongoingEvent(), &quick);
    pass(12, testing());
    pass(2, Reading::mains());
    EXPECT_EQ(notifier.types(), QList<EventType>{EventType::quickTestSuccess});
}

TEST_F(MediatorTest, ATestWhoseReadingsStopEndsAsUnknown)
{
    // A 5-minute test; after two minutes no new reading comes: the UPS is
    // away, or the poll is stuck on its last reading.
    struct Case {
        const char *name;
        // True repeats the last testing reading without a new one arriving; false gives no reading
        // at all. A stale test bit must not keep the run alive.
        bool keepsLastReading;
    };
    for (const Case c : {Case{"no UPS", false}, Case{"the last reading stays", true}}) {
        SCOPED_TRACE(c.name);
        notifier.events.clear();
        records.rows.clear();
        autonomy.rows.clear();
        minutes.minutes = 5;
        execute(minutes);
        pass(120, testing());
        const std::optional<StatusModel> last = c.keepsLastReading ? std::optional(testing()) : std::nullopt;
        // Not before a minute past the test's nominal end.
        stall(3 * 60 + 58, last);
        // 120 s + 238 s = 358 s, just under the limit of 300 s + 60 s. The next 3 s reach 361 s
        // and end the run.
        EXPECT_EQ(mediator->ongoingEvent(), &minutes);
        stall(3, last);
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);
        EXPECT_EQ(notifier.events, (QList<Event>{{EventType::unknownTestResult, QStringLiteral("Teste bateria (5m)")}}));
        EXPECT_TRUE(settle([&] { return !records.rows.isEmpty(); }));
        EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Teste bateria (5m)"), QStringLiteral("Nenhum"), false}}));
        EXPECT_TRUE(autonomy.rows.isEmpty());
        EXPECT_TRUE(settle([this] { return !storedKey().has_value(); }));
        // The actions are free again.
        execute(quick);
        EXPECT_EQ(mediator->ongoingEvent(), &quick);
        mediator->cancelLastEvent();
        // Gives the cancelled quick test time to run out before the next case starts.
        pass(3, Reading::mains());
    }
}

TEST_F(MediatorTest, BeeperActions)
{
    struct Case {
        const char *name;
        // The wanted state, or nullopt to toggle whatever the last reading shows.
        std::optional<bool> target;
        // The status bit means "beeper off", so 0 stands for a beeper that is on.
        int lastBits;
        bool sent;
        // State the record names after the action. It is written even when the beeper was already
        // in that state and nothing was sent.
        QString state;
    };
    // "Q" flips the beeper and is the same command for enabling and disabling. Sending it when the
    // beeper is already as wanted would turn it the wrong way, so those two cases expect no
    // command.
    const std::vector<Case> cases = {
        {"toggle while on", std::nullopt, 0, true, QStringLiteral("Desativo")},
        {"toggle while off", std::nullopt, StatusModel::BeeperOffBit, true, QStringLiteral("Ativo")},
        {"enable while on", true, 0, false, QStringLiteral("Ativo")},
        {"enable while off", true, StatusModel::BeeperOffBit, true, QStringLiteral("Ativo")},
        {"disable while on", false, 0, true, QStringLiteral("Desativo")},
        {"disable while off", false, StatusModel::BeeperOffBit, false, QStringLiteral("Desativo")},
    };
    execute(quick); // beeper actions run beside a test
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        status.setLast(Reading::withBits(Reading::mains(), c.lastBits));
        ups.commands.clear();
        records.rows.clear();
        beep.targetState = c.target;
        execute(beep);
        EXPECT_EQ(ups.commands, c.sent ? QStringList{QStringLiteral("Q")} : QStringList{});
        EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Bipe"), c.state, false}}));
        // Tests that the optional is empty, not that it holds false. The target is used up by one
        // run, so a later plain beeper action toggles again.
        EXPECT_FALSE(beep.targetState);
        EXPECT_EQ(mediator->ongoingEvent(), &quick);
    }
    EXPECT_EQ(notifier.events.size(), 0);

    // No UPS: nothing is sent or recorded, and the caller learns of it (a
    // scheduled task records that it did not run).
    ups.connected = false;
    records.rows.clear();
    ups.commands.clear();
    EXPECT_THROW(execute(beep), UPSNotConnectedError);
    EXPECT_TRUE(records.rows.isEmpty());
    EXPECT_TRUE(ups.commands.isEmpty());
}

TEST_F(MediatorTest, ABeeperToggleNeverWrittenIsRecordedAsFailed)
{
    status.setLast(Reading::mains());
    ups.writeFails = true;
    execute(beep);
    // The attempted command is listed even though its write fails; the failure shows in the
    // record, which arrives later.
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("Q")});
    EXPECT_TRUE(settle([this] { return !records.rows.isEmpty(); }));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Bipe"), QStringLiteral("Falha no evento"), true}}));
}

// Without a reading the beeper is taken to be on, so a request to disable it sends the toggle.
TEST_F(MediatorTest, NoReadingCountsAsBeeperOn)
{
    status.setLast(std::nullopt);
    beep.targetState = false;
    execute(beep);
    EXPECT_EQ(ups.commands, QStringList{QStringLiteral("Q")});
}

namespace {

// Leaves start() to the test body, since a stored run is picked up at start and the key has to be
// there by then.
struct ResumeTest : ::testing::Test, EventEngine {
    // Blocks until the key is written, so a start() that follows is sure to find it.
    void storeKey(const QString &text) { waitForTask(storage->set(EventMediator::ongoingEventKey, text)); }
};

} // namespace

TEST_F(ResumeTest, StoredMinutesTestIsResumedAndJudgedFromItsStart)
{
    // The clock stands at 14:07:09.123, so 240 s have already run. The fraction has six digits
    // here, where the mediator itself writes three, and must be read as well.
    storeKey(QStringLiteral("{\"minutesTest\":{\"eventStart\":\"2025-03-05 14:03:09.123456\",\"minutes\":5}}"));
    status.setLast(testing());
    start();
    EXPECT_EQ(mediator->ongoingEvent(), &minutes);
    EXPECT_EQ(minutes.minutes, 5);
    // The UPS is already running the test, so resuming must not send the command again.
    EXPECT_TRUE(ups.commands.isEmpty());
    // Four minutes ran before the restart; one more makes five.
    pass(62, testing());
    pass(2, Reading::mains());
    EXPECT_EQ(notifier.events, (QList<Event>{{EventType::testSuccess, QStringLiteral("5")}}));
    EXPECT_TRUE(settle([this] { return !storedKey(); }));
}

// After the restart the test bit is never seen, so whether the test ran its full time cannot be
// told. The result is unknown, neither a success nor a failure.
TEST_F(ResumeTest, TestThatEndedMeanwhileIsUnknown)
{
    storeKey(QStringLiteral("{\"quickTest\":\"2025-03-05 14:07:00.000\"}"));
    start();
    QSignalSpy ongoing(mediator.get(), &EventMediator::ongoingEventChanged);
    pass(3, Reading::mains());
    EXPECT_EQ(notifier.events,
              (QList<Event>{{EventType::unknownTestResult, QStringLiteral("Teste bateria (10s)")}}));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Teste bateria (10s)"), QStringLiteral("Nenhum"), false}}));
}

TEST_F(ResumeTest, KeysThatCannotBeResumedAreDeleted)
{
    // In order: no JSON, JSON that is not an object, an event that is not a resumable test, an
    // unreadable start time, and minutes that execute() would reject too.
    for (const char *text : {"not json", "[]", "{\"shutdownPC\":\"2025-03-05 14:07:00.000\"}", "{\"quickTest\":\"yesterday\"}",
                             "{\"minutesTest\":{\"eventStart\":\"2025-03-05 14:07:00.000\",\"minutes\":0}}"}) {
        SCOPED_TRACE(text);
        storeKey(QString::fromLatin1(text));
        start();
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);
        // The bad key is already gone when start() returns, and the quick test that follows shows
        // that it does not block new events.
        EXPECT_FALSE(storedKey());
        execute(quick);
        EXPECT_EQ(mediator->ongoingEvent(), &quick);
        mediator->cancelLastEvent();
        pass(3, Reading::mains());
    }
}
