/*
 * Checks how stored tasks turn into timed jobs: which moments they run at, what their action sends
 * or records, and what date their row holds afterwards. A test stores rows through the add
 * service, lets the service under test load them into the scheduler, then moves a hand-driven
 * clock and compares UPS commands, event records and row texts. The order matters, because the
 * service reads the rows when it is built; a row added later needs reschedule() to get a job. The
 * last fixture keeps the database from answering during start-up, to show what happens to tasks
 * that fall due in the meantime.
 */
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"

#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "platform/cron/cron_scheduler.h"
#include "support/database_hold.h"
#include "support/event_engine_fixture.h"
#include "support/foreign_database_lock.h"
#include "support/task_engine_rig.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Row = RecordingSavingHandler::Row;

QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The scheduler over the real event engine on hand-driven time (actions go to
// a UPS stand-in that records its commands) and a real database file.
struct TaskRig {
    EventEngine engine;
    TemporaryDatabase db;
    // The scheduler wants a shared pointer, but the clock is a member of engine. The empty deleter
    // keeps the pointer from destroying it; engine is declared first and so outlives the
    // scheduler.
    std::shared_ptr<CronClock> cronClock{&engine.clock, [](CronClock *) {}};
    CronScheduler scheduler{cronClock};
    AddScheduledTaskService adding{*db.service};
    LoadScheduledTasksService loading{*db.service};
    UpdateScheduledTaskService updating{*db.service};
    // Declared last so that it is destroyed first: it is built on references to the scheduler, the
    // services and parts of the engine above.
    std::unique_ptr<ScheduleTasksServiceImpl> service;

    explicit TaskRig(const QDateTime &start)
    {
        // The clock is moved by the distance from its present time to start, before the engine is
        // started and before any job exists, so the jump itself cannot set off a task.
        engine.clock.advance(std::chrono::milliseconds(engine.clock.now().msecsTo(start)));
        // Beeper off: every "enable" task sends one toggle.
        engine.status.setLast(Reading::withBits(Reading::mains(), StatusModel::BeeperOffBit));
        engine.start();
    }

    // Writes the row and returns the model with its new id, but registers no job. Rows added
    // before create() are picked up by its load; rows added after it stay without a job until
    // reschedule() is called.
    TaskModel add(ScheduleEvent event, ScheduleFrequency frequency, QDateTime date, std::optional<int> minutes = {})
    {
        return waitForTask(adding.call(TaskModel{std::nullopt, event, frequency, date, minutes}, minutes));
    }

    // Builds the service over the rows stored so far and waits for its load, so callers can read
    // scheduledIds() at once. It may be called again to imitate a restart.
    ScheduleTasksServiceImpl &create()
    {
        service = std::make_unique<ScheduleTasksServiceImpl>(
            scheduler, engine.clock, loading, updating, *engine.mediator, engine.records,
            ScheduleTaskEvents{engine.quick, engine.minutes, engine.lowBattery, engine.shutdownPC, engine.shutdownUPS,
                               engine.restartUPS, engine.shutdownPCAndUPS, engine.shutdownPCAndRestartUPS, engine.beep});
        // A load that never ends fails the test here but does not stop it, since EXPECT_TRUE is
        // not fatal and this helper returns a value.
        EXPECT_TRUE(waitUntil([&] { return service->isLoaded(); }));
        return *service;
    }

    // Lets the clock run to `time` an hour at a time; after each step every
    // job run that started is let finish its row update.
    void runTo(const QDateTime &time)
    {
        // The last step is cut to the time left. From 07:59:30 to 09:00:00 there is one step of an
        // hour to 08:59:30 and one of 30 seconds. A time that has already passed leaves the loop
        // unentered, so calls must go forward.
        while (engine.clock.now() < time) {
            const qint64 step = std::min<qint64>(3600 * 1000, engine.clock.now().msecsTo(time));
            engine.clock.advance(std::chrono::milliseconds(step));
            // Events queued by the step are delivered before isIdle() is asked, so that the answer
            // takes them into account.
            QCoreApplication::processEvents();
            EXPECT_TRUE(waitUntil([&] { return service->isIdle(); }));
        }
    }

    int commands(const QString &command) const { return int(engine.ups.commands.count(command)); }

    QString storedDate(int id)
    {
        // Reads the table directly, past the services under test. An id without a row gives an
        // empty text, which fails a comparison instead of reading past the result.
        const auto rows = db.query(QStringLiteral("SELECT date_time FROM scheduled_tasks WHERE id = ?"), {id});
        return rows.isEmpty() ? QString() : rows.value(0).value("date_time").toString();
    }
};

// Runs one beeper task per case through several periods. A daily task from 1 May 08:00 watched
// until 3 May 09:00 runs on the 1st, 2nd and 3rd, and its row ends on 4 May. A one-off task keeps
// its date in the row and loses its job once it has run.
TEST(ScheduleTasksServiceImpl, TasksRunOncePerPeriodAndMoveTheirRowsToTheJobsNextRun)
{
    struct Case {
        const char *name;
        ScheduleFrequency frequency;
        QDateTime date;
        // Set an hour or more past the last expected run, so a run too many within that margin is
        // caught as well.
        QDateTime until;
        int runs;
        QString storedAfter;
        // Whether the id is still among the scheduled jobs at the end. The task for 2026 keeps its
        // job although it has not run, because day and month alone would also match 2025.
        bool jobStays;
    };
    // The clock starts on Thursday 1 May 2025, 07:59:30.
    const std::vector<Case> cases = {
        {"one-off today", ScheduleFrequency::once, at(2025, 5, 1, 8, 1), at(2025, 5, 3, 9, 0), 1,
         "2025-05-01 08:01:00.000", false},
        {"one-off next year waits for its year", ScheduleFrequency::once, at(2026, 5, 1, 8, 1),
         at(2025, 5, 2, 9, 0), 0, "2026-05-01 08:01:00.000", true},
        {"daily", ScheduleFrequency::daily, at(2025, 5, 1, 8, 0), at(2025, 5, 3, 9, 0), 3,
         "2025-05-04 08:00:00.000", true},
        {"weekly, two weeks running", ScheduleFrequency::weekly, at(2025, 5, 1, 8, 0), at(2025, 5, 16, 9, 0), 3,
         "2025-05-22 08:00:00.000", true},
        // June has no 31st: the task runs on its last day.
        {"monthly on the 31st", ScheduleFrequency::monthly, at(2025, 5, 31, 8, 0), at(2025, 7, 2, 9, 0), 2,
         "2025-07-31 08:00:00.000", true},
        {"monthly, two months", ScheduleFrequency::monthly, at(2025, 5, 2, 8, 0), at(2025, 6, 3, 9, 0), 2,
         "2025-07-02 08:00:00.000", true},
    };
    // A new rig for each case gives it its own database and clock, so commands and rows of one
    // case cannot be counted in the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TaskRig rig(at(2025, 5, 1, 7, 59, 30));
        const TaskModel task = rig.add(ScheduleEvent::enableBeep, c.frequency, c.date);
        rig.create();
        rig.runTo(c.until);
        EXPECT_TRUE(waitUntil([&] { return rig.commands(QStringLiteral("Q")) >= c.runs; }, 5s));
        EXPECT_EQ(rig.commands(QStringLiteral("Q")), c.runs);
        EXPECT_EQ(rig.storedDate(*task.id), c.storedAfter);
        EXPECT_EQ(rig.service->scheduledIds().contains(*task.id), c.jobStays);
    }
}

// Follows monthly tasks through short months and back. A task on the 31st runs on 28 February and
// then on 31 March, not on 28 March: the shortened day must not become the task's new day. The day
// of each run and the row's text at that moment are collected and compared as whole lists, so a
// missed, doubled or misplaced run shows up.
TEST(ScheduleTasksServiceImpl, MonthlyTasksLateInTheMonthRunOnTheLastDayOfShorterMonths)
{
    struct Case {
        const char *name;
        QDateTime date;
        QDateTime until;
        QList<QDate> runs;
        // The row's date after each run, as the list shows it: the next run.
        QList<QDate> stored;
    };
    const std::vector<Case> cases = {
        {"on the 31st", at(2025, 1, 31, 8, 0), at(2025, 7, 1, 9, 0),
         {QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30), QDate(2025, 5, 31),
          QDate(2025, 6, 30)},
         {QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30), QDate(2025, 5, 31), QDate(2025, 6, 30),
          QDate(2025, 7, 31)}},
        {"on the 31st, a leap year", at(2028, 1, 31, 8, 0), at(2028, 3, 2, 9, 0),
         {QDate(2028, 1, 31), QDate(2028, 2, 29)}, {QDate(2028, 2, 29), QDate(2028, 3, 31)}},
        {"on the 29th", at(2025, 1, 29, 8, 0), at(2025, 4, 1, 9, 0),
         {QDate(2025, 1, 29), QDate(2025, 2, 28), QDate(2025, 3, 29)},
         {QDate(2025, 2, 28), QDate(2025, 3, 29), QDate(2025, 4, 29)}},
        {"on the 28th", at(2025, 1, 28, 8, 0), at(2025, 4, 1, 9, 0),
         {QDate(2025, 1, 28), QDate(2025, 2, 28), QDate(2025, 3, 28)},
         {QDate(2025, 2, 28), QDate(2025, 3, 28), QDate(2025, 4, 28)}},
        {"on the 30th", at(2025, 1, 30, 8, 0), at(2025, 6, 1, 9, 0),
         {QDate(2025, 1, 30), QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 4, 30), QDate(2025, 5, 30)},
         {QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 4, 30), QDate(2025, 5, 30), QDate(2025, 6, 30)}},
        {"on the 30th, a leap year", at(2028, 1, 30, 8, 0), at(2028, 3, 2, 9, 0),
         {QDate(2028, 1, 30), QDate(2028, 2, 29)}, {QDate(2028, 2, 29), QDate(2028, 3, 30)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting 30 seconds ahead of the task's date makes that date the first run: a task for
        // 31 January 08:00 gets a clock at 07:59:30.
        TaskRig rig(c.date.addSecs(-30));
        const TaskModel task = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::monthly, c.date);
        rig.create();
        // Each run, and the date its row is moved to: the next run.
        QList<QDate> runs;
        QStringList stored;
        // The receiver is the service itself, so the connection ends with it. The slot reads the
        // test's clock, which stands at or after the due time, and so only the day is noted.
        QObject::connect(rig.service.get(), &ScheduleTasksServiceImpl::taskHandled, rig.service.get(),
                         [&](int id) {
                             runs << rig.engine.clock.now().toLocalTime().date();
                             // Reading the row inside the slot also checks an order: the new date
                             // must be in the database before taskHandled is emitted.
                             stored << rig.storedDate(id);
                         });
        rig.runTo(c.until);
        EXPECT_EQ(runs, c.runs);
        // To the minute, as the list reads it.
        QStringList expected;
        for (const QDate &day : c.stored)
            expected << QDateTime(day, QTime(8, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QStringList storedMinutes;
        // The first 16 characters of "2025-02-28 08:00:00.000" are "2025-02-28 08:00", so seconds
        // and fraction play no part in this comparison.
        for (const QString &text : std::as_const(stored))
            storedMinutes << text.left(16);
        EXPECT_EQ(storedMinutes, expected);
        EXPECT_TRUE(waitUntil([&] { return rig.commands(QStringLiteral("Q")) >= c.runs.size(); }, 5s));
        EXPECT_EQ(rig.commands(QStringLiteral("Q")), c.runs.size());
        // After all runs the task still has exactly one job under its own id; moving the row must
        // not register a second one.
        EXPECT_EQ(rig.service->scheduledIds(), QList<int>{*task.id});
    }
}

// Checks that the day a monthly task was made for survives in the row. After the run on 30 January
// the row shows 28 February; a job rebuilt from that date alone would go on to 28 March or to the
// month's end, while the expected run is on 30 March.
TEST(ScheduleTasksServiceImpl, AMonthlyTaskKeepsItsDayAcrossARestart)
{
    struct Case {
        const char *name;
        QDateTime date;
        // When the service is torn down and built again. The cases place it before and after the
        // shortened run, since the row shows a different date in each.
        QDateTime restartAt;
        QDateTime until;
        QList<QDate> runs;
    };
    const std::vector<Case> cases = {
        {"on the 30th, restarted before 28 February", at(2025, 1, 30, 8, 0), at(2025, 2, 1, 9, 0),
         at(2025, 5, 1, 9, 0), {QDate(2025, 1, 30), QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 4, 30)}},
        {"on the 30th, restarted after 28 February", at(2025, 1, 30, 8, 0), at(2025, 3, 1, 9, 0),
         at(2025, 4, 1, 9, 0), {QDate(2025, 1, 30), QDate(2025, 2, 28), QDate(2025, 3, 30)}},
        {"on the 30th, restarted after 30 April", at(2025, 3, 30, 8, 0), at(2025, 5, 1, 9, 0),
         at(2025, 6, 1, 9, 0), {QDate(2025, 3, 30), QDate(2025, 4, 30), QDate(2025, 5, 30)}},
        {"on the 29th of a leap year", at(2028, 1, 29, 8, 0), at(2028, 3, 1, 9, 0), at(2028, 4, 1, 9, 0),
         {QDate(2028, 1, 29), QDate(2028, 2, 29), QDate(2028, 3, 29)}},
        // Its row then shows 28 February, yet the task stays on the 29th.
        {"on the 29th, restarted before 28 February", at(2025, 1, 29, 8, 0), at(2025, 2, 1, 9, 0),
         at(2025, 5, 1, 9, 0), {QDate(2025, 1, 29), QDate(2025, 2, 28), QDate(2025, 3, 29), QDate(2025, 4, 29)}},
        {"on the 28th, restarted before 28 February", at(2025, 1, 28, 8, 0), at(2025, 2, 1, 9, 0),
         at(2025, 4, 1, 9, 0), {QDate(2025, 1, 28), QDate(2025, 2, 28), QDate(2025, 3, 28)}},
        {"on the 30th, restarted before 29 February of a leap year", at(2028, 1, 30, 8, 0), at(2028, 2, 1, 9, 0),
         at(2028, 4, 1, 9, 0), {QDate(2028, 1, 30), QDate(2028, 2, 29), QDate(2028, 3, 30)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TaskRig rig(c.date.addSecs(-30));
        rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::monthly, c.date);
        QList<QDate> runs;
        // Has to be called after each create(), because the connection belongs to the service it
        // was made on and goes away with it. Both services add to the same list, so runs covers
        // the time before and after the restart.
        const auto follow = [&] {
            QObject::connect(rig.service.get(), &ScheduleTasksServiceImpl::taskHandled, rig.service.get(),
                             [&](int) { runs << rig.engine.clock.now().toLocalTime().date(); });
        };
        rig.create();
        follow();
        rig.runTo(c.restartAt);
        // The program starts again: the jobs are built from the rows.
        rig.service.reset();
        // The reset before this call is needed: create() builds the new service before it replaces
        // the old one, so without it two services would share the scheduler for a while.
        rig.create();
        follow();
        rig.runTo(c.until);
        EXPECT_EQ(runs, c.runs);
    }
}

// Loads four rows of which one can become a job. The one-off task lies a day in the past, and two
// rows hold texts that cannot be turned into a task; neither kind may stop the daily task from
// being scheduled.
TEST(ScheduleTasksServiceImpl, StartUpSkipsPastOneOffTasksAndUnreadableRows)
{
    TaskRig rig(at(2025, 5, 1, 7, 59, 30));
    const TaskModel past = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::once, at(2025, 4, 30, 8, 0));
    const TaskModel daily = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::daily, at(2025, 5, 1, 8, 0));
    // Written straight into the table because the add service builds its texts from a TaskModel.
    // Here the minutes in the event text are not a number.
    rig.db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
                  {QStringLiteral("2025-05-01 08:02:00.000"), QStringLiteral("Teste bateria (xm)"),
                   QStringLiteral("Diariamente")});
    // The event text is a valid one and the frequency is the unreadable part. Both bad rows are
    // due before 09:00, so the run below passes their times.
    rig.db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
                  {QStringLiteral("2025-05-01 08:03:00.000"), QStringLiteral("Bipe"), QStringLiteral("Sempre")});
    rig.create();
    EXPECT_EQ(rig.service->scheduledIds(), QList<int>{*daily.id});
    rig.runTo(at(2025, 5, 1, 9, 0));
    // The one toggle is the daily task's run at 08:00.
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 1);
    // A past one-off task is left as it was: its row is neither moved nor deleted.
    EXPECT_EQ(rig.storedDate(*past.id), QStringLiteral("2025-04-30 08:00:00.000"));
}

// Checks that each row leads to its own action, with the minutes read back from the stored text.
// The three tasks fall on consecutive minutes, 08:00 to 08:02, and are passed in one go.
TEST(ScheduleTasksServiceImpl, StoredRowsRunTheirOwnActions)
{
    TaskRig rig(at(2025, 5, 1, 7, 59, 30));
    rig.add(ScheduleEvent::minutesTest, ScheduleFrequency::once, at(2025, 5, 1, 8, 0), 7);
    // Beeper on from here: only a "disable" task sends the toggle.
    rig.engine.status.setLast(Reading::mains());
    rig.add(ScheduleEvent::disableBeep, ScheduleFrequency::once, at(2025, 5, 1, 8, 1));
    rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::once, at(2025, 5, 1, 8, 2));
    rig.create();
    rig.runTo(at(2025, 5, 1, 8, 3));
    EXPECT_TRUE(waitUntil([&] { return rig.commands(QStringLiteral("T 7")) == 1; }, 5s));
    EXPECT_EQ(rig.engine.minutes.minutes, 7);
    // Two beeper tasks ran and one toggle went out: with the beeper reported as on, the disable
    // task has something to switch and the enable task does not.
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 1);
}

// Changes jobs while the service is running. The daily task moves from 08:00 to 08:10, the one at
// 08:01 is cancelled, and a one-off task at 08:20 is registered late.
TEST(ScheduleTasksServiceImpl, EditedTasksRunOnlyAtTheirNewTimeAndDeletedTasksNever)
{
    TaskRig rig(at(2025, 5, 1, 7, 59, 30));
    const TaskModel edited = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::daily, at(2025, 5, 1, 8, 0));
    const TaskModel deleted = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::daily, at(2025, 5, 1, 8, 1));
    rig.create();
    // Added after create(), so the load has not seen it and it has no job yet.
    const TaskModel added = rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::once, at(2025, 5, 1, 8, 20));

    const TaskModel moved = edited.copyWith(at(2025, 5, 1, 8, 10));
    // The row is updated first and the job second, as two separate calls; reschedule() is handed
    // the same model that was stored.
    waitForTask(rig.updating.call(moved));
    rig.service->reschedule(moved, std::nullopt);
    waitForTask(rig.service->cancelTask(*deleted.id));
    // A task without a job: reschedule registers it, cancel changes nothing.
    rig.service->reschedule(added, std::nullopt);
    waitForTask(rig.service->cancelTask(12345));
    EXPECT_EQ(rig.service->scheduledIds(), (QList<int>{*edited.id, *added.id}));

    // Passes the old times 08:00 and 08:01, at which neither the moved nor the cancelled task may
    // run.
    rig.runTo(at(2025, 5, 1, 8, 9));
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 0);
    rig.runTo(at(2025, 5, 1, 8, 11));
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 1);
    EXPECT_EQ(rig.storedDate(*edited.id), QStringLiteral("2025-05-02 08:10:00.000"));
    // Two more toggles bring the count to three: the one-off task at 08:20 and the daily task at
    // 08:10 on the next day.
    rig.runTo(at(2025, 5, 2, 9, 0));
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 3);
}

// Covers two tasks that come due but cannot act: a battery test of 0 minutes, and a 7-minute test
// that meets another test under way. Both leave a record and move their row to the next day like a
// normal run, and neither may overwrite the minutes of the event object shared with the screens.
TEST(ScheduleTasksServiceImpl, TasksWhoseActionCannotRunAreRecordedAndLeaveTheRunningTestAlone)
{
    TaskRig rig(at(2025, 5, 1, 7, 59, 30));
    const TaskModel zero = rig.add(ScheduleEvent::minutesTest, ScheduleFrequency::daily, at(2025, 5, 1, 8, 0), 0);
    const TaskModel refused = rig.add(ScheduleEvent::minutesTest, ScheduleFrequency::daily, at(2025, 5, 1, 8, 2), 7);
    rig.create();

    rig.runTo(at(2025, 5, 1, 8, 1));
    // Fatal on failure, because rows.last() below needs at least one entry.
    ASSERT_TRUE(waitUntil([&] { return !rig.engine.records.rows.isEmpty(); }, 5s));
    EXPECT_EQ(rig.engine.records.rows.last(),
              (Row{QStringLiteral("Teste bateria (0m)"), QStringLiteral("Evento não executado"), true}));
    EXPECT_EQ(rig.engine.minutes.minutes, 1);
    EXPECT_EQ(rig.storedDate(*zero.id), QStringLiteral("2025-05-02 08:00:00.000"));

    // A 5-minute test from a screen is running when the 7-minute task fires.
    rig.engine.minutes.minutes = 5;
    // Together with the testing status set next, this makes the minutes event the ongoing one
    // before the task at 08:02 comes due.
    rig.engine.execute(rig.engine.minutes);
    rig.engine.status.setLast(EventEngine::testing());
    rig.runTo(at(2025, 5, 1, 8, 3));
    ASSERT_TRUE(waitUntil([&] { return rig.engine.records.rows.size() == 2; }, 5s));
    EXPECT_EQ(rig.engine.records.rows.last(),
              (Row{QStringLiteral("Teste bateria (7m)"), QStringLiteral("Evento não executado"), true}));
    EXPECT_EQ(rig.engine.minutes.minutes, 5);
    // The test started by hand is still the ongoing event and still has its 5 minutes; no "T 7"
    // was sent in its place.
    EXPECT_EQ(rig.engine.mediator->ongoingEvent(), &rig.engine.minutes);
    EXPECT_EQ(rig.commands(QStringLiteral("T 7")), 0);
    EXPECT_EQ(rig.storedDate(*refused.id), QStringLiteral("2025-05-02 08:02:00.000"));
}

// Checks the two static functions without a rig. After the first field come minute, hour, day of
// month, month and weekday, so 9 June 10:30 gives "- 30 10 9 6 -" and a Sunday is 7. Monthly tasks
// up to the 28th name their day; those shown from the 29th on use "*", the same fields as a daily
// task, so the right day has to be chosen outside the schedule.
TEST(ScheduleTasksServiceImpl, ScheduleFieldsAndNextRuns)
{
    struct Case {
        const char *name;
        ScheduleFrequency frequency;
        QDateTime date;
        QString fields;
        // The next run is strictly later than this moment: a weekly task asked at exactly its own
        // time, 4 May 22:15, gives 11 May.
        QDateTime after;
        QDateTime next;
    };
    const std::vector<Case> cases = {
        {"once", ScheduleFrequency::once, at(2025, 6, 9, 10, 30), "- 30 10 9 6 -", at(2025, 6, 9, 10, 29, 59),
         at(2025, 6, 9, 10, 30)},
        {"daily", ScheduleFrequency::daily, at(2025, 5, 1, 8, 0), "- 0 8 * - -", at(2025, 5, 1, 8, 0, 12),
         at(2025, 5, 2, 8, 0)},
        {"weekly on a Sunday", ScheduleFrequency::weekly, at(2025, 5, 4, 22, 15), "- 15 22 - - 7",
         at(2025, 5, 4, 22, 15), at(2025, 5, 11, 22, 15)},
        {"monthly on the 28th", ScheduleFrequency::monthly, at(2025, 1, 28, 8, 0), "- 0 8 28 - -",
         at(2025, 1, 28, 8, 0, 5), at(2025, 2, 28, 8, 0)},
        {"monthly on the 31st, February of a common year", ScheduleFrequency::monthly, at(2025, 1, 31, 8, 0),
         "- 0 8 * - -", at(2025, 1, 31, 8, 0, 5), at(2025, 2, 28, 8, 0)},
        {"monthly on the 31st, February of a leap year", ScheduleFrequency::monthly, at(2028, 1, 31, 8, 0),
         "- 0 8 * - -", at(2028, 1, 31, 8, 0, 5), at(2028, 2, 29, 8, 0)},
        {"monthly on the 31st, after 28 February", ScheduleFrequency::monthly, at(2025, 1, 31, 8, 0),
         "- 0 8 * - -", at(2025, 2, 28, 8, 0), at(2025, 3, 31, 8, 0)},
        {"monthly on the 29th, February of a common year", ScheduleFrequency::monthly, at(2025, 1, 29, 8, 0),
         "- 0 8 * - -", at(2025, 1, 29, 8, 0, 5), at(2025, 2, 28, 8, 0)},
        {"monthly on the 30th, after February", ScheduleFrequency::monthly, at(2025, 1, 30, 8, 0), "- 0 8 * - -",
         at(2025, 2, 28, 8, 0), at(2025, 3, 30, 8, 0)},
        // A task on a month's last day stays on the month's end.
        {"monthly on 30 April", ScheduleFrequency::monthly, at(2025, 4, 30, 8, 0), "- 0 8 * - -",
         at(2025, 4, 30, 8, 0), at(2025, 5, 31, 8, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TaskModel task{1, ScheduleEvent::quickTest, c.frequency, c.date, {}};
        const std::optional<CronSchedule> schedule = ScheduleTasksServiceImpl::scheduleFor(task);
        // Fatal on failure, since the optional is dereferenced on the next line.
        ASSERT_TRUE(schedule);
        EXPECT_EQ(schedule->toString(), c.fields);
        EXPECT_EQ(ScheduleTasksServiceImpl::nextRun(task, c.after), c.next);
    }
    // An immediate task has no time to wait for, so it yields no schedule at all.
    EXPECT_FALSE(ScheduleTasksServiceImpl::scheduleFor(
        TaskModel{1, ScheduleEvent::quickTest, ScheduleFrequency::immediately, at(2025, 1, 1, 0, 0), {}}));
}

} // namespace

// With the UPS disconnected both beeper tasks are recorded as not run, whichever way they switch.
// They share the event text "Bipe", so the two records are equal and their number is what shows
// that both came due.
TEST(ScheduleTasksServiceImpl, ABeeperTaskWithoutAUpsIsRecordedAsNotRun)
{
    TaskRig rig(at(2025, 5, 1, 7, 59, 30));
    rig.add(ScheduleEvent::enableBeep, ScheduleFrequency::once, at(2025, 5, 1, 8, 0));
    rig.add(ScheduleEvent::disableBeep, ScheduleFrequency::once, at(2025, 5, 1, 8, 1));
    rig.engine.ups.connected = false;
    rig.create();

    rig.runTo(at(2025, 5, 1, 8, 2));
    ASSERT_TRUE(waitUntil([&] { return rig.engine.records.rows.size() == 2; }, 5s));
    EXPECT_EQ(rig.engine.records.rows,
              (QList<Row>{{QStringLiteral("Bipe"), QStringLiteral("Evento não executado"), true},
                          {QStringLiteral("Bipe"), QStringLiteral("Evento não executado"), true}}));
    EXPECT_EQ(rig.commands(QStringLiteral("Q")), 0);
}

namespace {

// A "Desligar PC" task stored before the program starts at 06:31:47, while
// the database does not answer its load: its one worker is held by a slow
// request, or another program holds the file and the load fails.
struct StartUpCase {
    const char *name;
    // Chooses the obstacle: true for a lock held by another program, where the load fails and is
    // reported, false for a busy worker, where the load waits.
    bool foreignLock;
    ScheduleFrequency frequency;
    QTime taskTime;
    // The database answers from then on.
    QTime answersAt;
    int shutdowns;
    QString storedAfter;
};

// The storedAfter texts in the cases are written for this day and the one after it, so they must
// change along with it.
const QDate startDay(2026, 3, 10);

// GoogleTest finds this by argument lookup and uses it to show a case in failure messages, so it
// has to stay in the namespace of StartUpCase.
void PrintTo(const StartUpCase &c, std::ostream *out)
{
    *out << c.name;
}

// WithParamInterface supplies just the parameter; the test base that TEST_P also needs comes in
// through TaskEngineRig.
class TaskStartUpTest : public TaskEngineRig, public ::testing::WithParamInterface<StartUpCase>
{
protected:
    int told = 0;
    StorageFailureReporter reporter{[this](std::exception_ptr) { ++told; }};
};

// A task whose time passes between program start and the first answer is still run, once. The
// obstacle is put up before createTasks(), so the load meets it, and is taken away at answersAt.
TEST_P(TaskStartUpTest, TasksDueBeforeTheDatabaseAnswersRunWhenItDoes)
{
    const StartUpCase &c = GetParam();
    startEngine(QDateTime(startDay, QTime(6, 31, 47)));
    const TaskModel task = waitForTask(adding->call(
        TaskModel{std::nullopt, ScheduleEvent::shutdownPC, c.frequency, QDateTime(startDay, c.taskTime)}));
    std::unique_ptr<DatabaseHold> hold;
    std::unique_ptr<ForeignDatabaseLock> lock;
    if (c.foreignLock) {
        // The program starts with the file closed.
        db.reopen();
        useDatabaseService();
        lock = std::make_unique<ForeignDatabaseLock>(db.path);
    } else {
        hold = std::make_unique<DatabaseHold>(db.database());
    }
    createTasks();
    tasks->setFailureReporter(&reporter);
    if (c.foreignLock)
        ASSERT_TRUE(waitUntil([&] { return told == 1; })) << "the failed load was not told";
    ASSERT_TRUE(runTo(QDateTime(startDay, c.answersAt)));
    // Guards the premise: if the load had got through already, the case would prove nothing about
    // a late answer.
    ASSERT_FALSE(tasks->isLoaded());
    if (hold)
        hold->release();
    if (lock)
        lock->release();
    // A failed load is tried again within its pause, at most 10 s.
    for (int i = 0; i < 30 && !tasks->isLoaded(); ++i) {
        // Waiting in real time lets the worker finish, while the retry pause runs on the
        // hand-driven clock. Hence each pass waits up to 100 ms and then calls second(); 30 passes
        // leave room beyond the 10 s pause.
        if (!waitUntil([&] { return tasks->isLoaded(); }, 100ms))
            ASSERT_TRUE(second());
    }
    ASSERT_TRUE(tasks->isLoaded());
    // Later than every task time and answer time in the cases, so whatever is due on this day has
    // come due.
    ASSERT_TRUE(runTo(QDateTime(startDay, QTime(6, 35))));
    EXPECT_TRUE(waitUntil([&] { return shutdownLog.calls().size() >= c.shutdowns; }, 5s));
    EXPECT_EQ(shutdownLog.calls().count(QStringLiteral("+1")), c.shutdowns);
    // The total must equal the number of "+1" calls, so no other shutdown call was made either.
    EXPECT_EQ(shutdownLog.calls().size(), c.shutdowns);
    const QList<SqlRow> rows =
        db.query(QStringLiteral("SELECT date_time FROM scheduled_tasks WHERE id = ?"), {*task.id});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("date_time").toString(), c.storedAfter);
    // Told once, and heard of no more once the load went through.
    EXPECT_EQ(told, c.foreignLock ? 1 : 0);
    EXPECT_FALSE(reporter.isReported(StorageFailureKind::databaseUnavailable));
}

// The start at 06:31:47 is the dividing line. A task for 06:32 answered at 06:33:05 is made up
// for, while tasks for 06:31 and 06:30 were already past and do not run; the daily one among them
// keeps its old date, as a row moves with a run. Tests are named by index because GoogleTest does
// not accept names with spaces or commas.
INSTANTIATE_TEST_SUITE_P(
    StartUp, TaskStartUpTest,
    ::testing::Values(
        StartUpCase{"one-off due while the worker is held, answered in its minute", false, ScheduleFrequency::once,
                    QTime(6, 32), QTime(6, 32, 20), 1, "2026-03-10 06:32:00.000"},
        StartUpCase{"daily due after the start, answered a minute later", false, ScheduleFrequency::daily,
                    QTime(6, 32), QTime(6, 33, 5), 1, "2026-03-11 06:32:00.000"},
        StartUpCase{"daily due while another program holds the file", true, ScheduleFrequency::daily, QTime(6, 32),
                    QTime(6, 33, 5), 1, "2026-03-11 06:32:00.000"},
        StartUpCase{"one-off due after the database answered runs by its job", false, ScheduleFrequency::once,
                    QTime(6, 33), QTime(6, 32, 20), 1, "2026-03-10 06:33:00.000"},
        StartUpCase{"one-off in the start's minute, before the start", false, ScheduleFrequency::once,
                    QTime(6, 31), QTime(6, 32, 20), 0, "2026-03-10 06:31:00.000"},
        StartUpCase{"daily whose time passed before the start", false, ScheduleFrequency::daily, QTime(6, 30),
                    QTime(6, 32, 20), 0, "2026-03-10 06:30:00.000"}),
    [](const ::testing::TestParamInfo<StartUpCase> &info) { return "case" + std::to_string(info.index); });

} // namespace
