/*
 * Drives a CronScheduler mostly with a fake clock: jobs are registered, the clock is advanced, and
 * the tests look at the number and times of the runs and at how often the scheduler woke. Jobs
 * start when the clock moves, so they have to be registered before the advance that should run
 * them. Jumps of the wall clock and daylight-saving changes are told apart from the real time that
 * passes. The last two tests use the system clock, to compare its offsets with Qt's and to run a
 * job in real time.
 */
#include "platform/cron/cron_scheduler.h"

#include "platform/cron/system_cron_clock.h"
#include "support/fake_cron_clock.h"
#include "support/scoped_time_zone.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QCoroSignal>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// A signal an asynchronous job can wait on, opened by the test.
class Gate : public QObject
{
    Q_OBJECT
public:
    void open() { emit opened(); }
signals:
    // An emission is not remembered: a job that begins to wait after open() has returned needs
    // another one.
    void opened();
};

class CronSchedulerTest : public ::testing::Test
{
protected:
    // A fixed zone without daylight-saving time; a zone given by rule also
    // spares the C library a look at the zone file at every conversion,
    // which is what a simulated year of ticks mostly costs.
    ScopedTimeZone zone{"<-03>3"};
    // A Monday, 2024-01-01 00:00:00.250 local time.
    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
    // Members are built in order of declaration: the zone has to be set before the clock's local
    // start time is formed, and the clock has to exist before it is handed over here.
    CronScheduler scheduler{clock};

    // Registers a job that records the time of each run.
    CronJobHandle record(const char *schedule, QList<QDateTime> &runs)
    {
        // The list is held by reference, so it has to outlive the last advance of the clock.
        return scheduler.schedule(CronSchedule::parse(schedule), [this, &runs] { runs << clock->now(); });
    }
};

TEST_F(CronSchedulerTest, EachJobRunsOncePerPeriod)
{
    // The start at .250 keeps the ends of the spans off the ticks: 10 minutes end at 00:10:00.250,
    // so the tick at 00:10:00 still counts as run 600. The span of the daily job stops a second
    // short, at 23:59:59.250 on day 5, before a sixth day begins. Seven months have a 31st, and 4
    // * 366 days end in early January 2028, before the next 29 February.
    const struct {
        const char *schedule;
        std::chrono::milliseconds span;
        int runs;
        const char *firstRun;
    } cases[] = {
        {"*/1 - - - - -", 10min, 600, "2024-01-01T00:00:01"},
        {"*/15 - - - - -", 10min, 40, "2024-01-01T00:00:15"},
        {"- - - - - -", 3h, 180, "2024-01-01T00:01:00"},
        {"- */20 - - - -", 3h, 9, "2024-01-01T00:20:00"},
        {"- 0 - - - -", 3 * 24h, 72, "2024-01-01T01:00:00"},
        {"- 30 10 - - -", 10 * 24h, 10, "2024-01-01T10:30:00"},
        {"- - - * - -", 5 * 24h - 1s, 5, "2024-01-01T00:01:00"},
        {"- 0 9 - - 3", 8 * 7 * 24h, 8, "2024-01-03T09:00:00"},
        {"- 0 9 1 - -", 366 * 24h, 12, "2024-01-01T09:00:00"},
        {"- 0 9 31 - -", 366 * 24h, 7, "2024-01-31T09:00:00"},
        {"- 0 0 29 2 -", 4 * 366 * 24h, 1, "2024-02-29T00:00:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.schedule);
        auto fresh = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
        CronScheduler own(fresh);
        QList<QDateTime> runs;
        own.schedule(CronSchedule::parse(c.schedule), [&] { runs << fresh->now(); });
        fresh->advance(c.span);
        ASSERT_EQ(runs.size(), c.runs);
        // ISODate leaves out the milliseconds, so a tick may come a little after the whole second.
        EXPECT_EQ(runs.first().toString(Qt::ISODate), c.firstRun);
        for (const QDateTime &run : runs)
            EXPECT_TRUE(CronSchedule::parse(c.schedule).matches(run)) << run.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(CronSchedulerTest, MinuteJobsRunOnceAlsoWhileTheSchedulerTicksEverySecond)
{
    QList<QDateTime> polls, hourly, daily;
    record("*/1 - - - - -", polls);
    record("- 0 - - - -", hourly);
    record("- - - * - -", daily);
    clock->advance(2 * 24h - 1s);
    // The span ends at 23:59:59.250 on the second day, one second short of 172800 ticks.
    EXPECT_EQ(polls.size(), 2 * 24 * 3600 - 1);
    // The first tick, at 00:00:01, lies in minute 0 of hour 0.
    EXPECT_EQ(hourly.size(), 48);
    // Alone, this job first runs at 01:00:00, since the first minute tick is 00:01:00. The poll
    // adds a tick at 00:00:01 that still lies in minute 0, and the other 58 ticks of that minute
    // must not run the job again.
    EXPECT_EQ(hourly[0].toString(Qt::ISODate), "2024-01-01T00:00:01");
    EXPECT_EQ(hourly[1].toString(Qt::ISODate), "2024-01-01T01:00:00");
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(daily[1].toString(Qt::ISODate), "2024-01-02T00:00:00");
}

TEST_F(CronSchedulerTest, JobsDueTogetherStartInRegistrationOrder)
{
    QStringList order;
    for (const char *name : {"first", "second", "third"})
        scheduler.schedule(CronSchedule::parse("- 5 - - - -"), [&order, name] { order << name; });
    clock->advance(10min);
    EXPECT_EQ(order, QStringList({"first", "second", "third"}));
}

TEST_F(CronSchedulerTest, AnOverlappingRunCatchesUpOnceAfterTheRunningOneEnds)
{
    Gate gate;
    int started = 0;
    int finished = 0;
    int concurrent = 0;
    int maxConcurrent = 0;
    // The captures live in the lambda, not in the coroutine's frame, so the scheduler has to keep
    // the callable alive until a suspended run has ended.
    scheduler.schedule(CronSchedule::parse("*/1 - - - - -"), [&]() -> QCoro::Task<> {
        ++started;
        maxConcurrent = std::max(maxConcurrent, ++concurrent);
        // Only the first run waits, so the catch-up can end without another open().
        if (started == 1)
            co_await qCoro(&gate, &Gate::opened);
        --concurrent;
        ++finished;
    });
    clock->advance(1s); // first run starts and waits
    clock->advance(2500ms); // two more ticks fall due meanwhile
    EXPECT_EQ(started, 1);
    gate.open(); // ends the first run; exactly one catch-up follows at once
    // Anything the resumed job leaves to the event loop has to happen before the counts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    // The clock goes from 3.750 to 4.250 seconds, past one regular tick, which must still run
    // after the catch-up.
    clock->advance(500ms);
    EXPECT_EQ(started, 3);
    EXPECT_EQ(maxConcurrent, 1);
}

TEST_F(CronSchedulerTest, CancelStopsTheJob)
{
    QList<QDateTime> runs;
    CronJobHandle handle = record("*/1 - - - - -", runs);
    clock->advance(3s);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(handle.isActive());
    handle.cancel();
    handle.cancel();
    EXPECT_FALSE(handle.isActive());
    clock->advance(1min);
    EXPECT_EQ(runs.size(), 3);
    // With nothing left to run the scheduler does not wake at all.
    EXPECT_FALSE(clock->isArmed());
    EXPECT_EQ(scheduler.jobCount(), 0);
}

TEST_F(CronSchedulerTest, StopCancelsEveryJobAndRefusesNewOnes)
{
    QList<QDateTime> seconds, minutes;
    CronJobHandle everySecond = record("*/1 - - - - -", seconds);
    CronJobHandle everyMinute = record("- - - - - -", minutes);
    clock->advance(2s);
    // The poll causes ticks inside minute 0, so the minute job may have run already; its count is
    // taken here rather than assumed to be zero.
    const auto minuteRuns = minutes.size();
    scheduler.stop();
    EXPECT_FALSE(everySecond.isActive());
    EXPECT_FALSE(everyMinute.isActive());
    QList<QDateTime> late;
    // After stop() a new job is refused without an exception: the handle is inactive from the
    // start.
    CronJobHandle refused = record("*/1 - - - - -", late);
    EXPECT_FALSE(refused.isActive());
    clock->advance(5min);
    EXPECT_EQ(seconds.size(), 2);
    EXPECT_EQ(minutes.size(), minuteRuns);
    EXPECT_TRUE(late.isEmpty());
    EXPECT_FALSE(clock->isArmed());
    everySecond.cancel(); // still safe
}

TEST_F(CronSchedulerTest, AJobCanCancelItselfAndCancelDropsAPendingCatchUp)
{
    int onceRuns = 0;
    // Declared ahead of the job so that the lambda can refer to it. The assignment is complete
    // before the first run, because that waits for the clock to advance.
    CronJobHandle once;
    once = scheduler.schedule(CronSchedule::parse("*/1 - - - - -"), [&] {
        ++onceRuns;
        once.cancel();
    });

    Gate gate;
    int slowRuns = 0;
    CronJobHandle slow = scheduler.schedule(CronSchedule::parse("*/1 - - - - -"), [&]() -> QCoro::Task<> {
        ++slowRuns;
        co_await qCoro(&gate, &Gate::opened);
    });
    // The slow job starts at second 1 and waits, and the ticks at 2 and 3 leave a catch-up
    // pending. Cancelling before the gate opens must drop it, or slowRuns would reach 2.
    clock->advance(3s);
    slow.cancel();
    gate.open();
    QCoreApplication::processEvents();
    clock->advance(5s);
    EXPECT_EQ(onceRuns, 1);
    EXPECT_EQ(slowRuns, 1);
}

TEST_F(CronSchedulerTest, ErrorsOfAJobAreDropped)
{
    int syncRuns = 0;
    int asyncRuns = 0;
    scheduler.schedule(CronSchedule::parse("*/1 - - - - -"), [&] {
        ++syncRuns;
        throw std::runtime_error("sync failure");
    });
    scheduler.schedule(CronSchedule::parse("*/1 - - - - -"), [&]() -> QCoro::Task<> {
        ++asyncRuns;
        throw std::runtime_error("async failure");
        // Never reached, but it makes the lambda a coroutine, so the exception is stored in the
        // task instead of leaving the call directly as in the job above.
        co_return;
    });
    // A failing run must neither end its own job nor hold up the other one: five ticks, five runs
    // of both.
    clock->advance(5s);
    EXPECT_EQ(syncRuns, 5);
    EXPECT_EQ(asyncRuns, 5);
}

TEST_F(CronSchedulerTest, TicksEveryMinuteUnlessAJobNeedsSeconds)
{
    QList<QDateTime> runs, polls;
    // Second 0 falls on whole minutes only, so this job needs no ticks in between.
    record("0 - - - - -", runs);
    clock->advance(1h);
    EXPECT_EQ(runs.size(), 60);
    EXPECT_EQ(clock->wakeCount(), 60);

    CronJobHandle poll = record("*/1 - - - - -", polls);
    clock->advance(1min);
    EXPECT_EQ(polls.size(), 60);
    poll.cancel();
    const int wakes = clock->wakeCount();
    clock->advance(1h);
    // 60 minute ticks, with room for one wake that was already armed for the next second when the
    // poll was cancelled.
    EXPECT_LE(clock->wakeCount() - wakes, 61);
    // 60 runs in the first hour, 1 in the minute of polling and 60 in the last hour.
    EXPECT_EQ(runs.size(), 121);
}

TEST_F(CronSchedulerTest, WakesOnlyAtTicksWhereAJobIsDue)
{
    // Jobs due at the same tick share a wake. With steps of 20 and 30 the ticks of a minute are 0,
    // 20, 30 and 40, so 10 minutes take 40 wakes for 30 + 20 runs. In the hour of polling the
    // minute job also runs for minute 0, at 00:00:01, which makes 61 runs up to 01:00:00; the hour
    // job gets 2 in the same way.
    const struct {
        QList<const char *> schedules;
        std::chrono::milliseconds span;
        int runs;
        int wakes;
    } cases[] = {
        {{"*/1 - - - - -"}, 10min, 600, 600},
        {{"*/15 - - - - -"}, 10min, 40, 40},
        {{"*/20 - - - - -", "*/30 - - - - -"}, 10min, 30 + 20, 40},
        // The poll with minute and hour jobs: one wake a second, none more.
        {{"*/1 - - - - -", "- - - - - -", "- 0 - - - -"}, 1h, 3600 + 61 + 2, 3600},
        // Ticks on whole minutes, and at least one wake a minute.
        {{"- 30 10 - - -"}, 24h, 1, 24 * 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringList(c.schedules.begin(), c.schedules.end()).join(", ").toStdString());
        auto fresh = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
        CronScheduler own(fresh);
        int runs = 0;
        for (const char *schedule : c.schedules)
            own.schedule(CronSchedule::parse(schedule), [&] { ++runs; });
        fresh->advance(c.span);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(fresh->wakeCount(), c.wakes);
    }
}

TEST_F(CronSchedulerTest, AJobAddedBetweenTwoDueTicksRunsAtItsOwnFirstTick)
{
    QList<QDateTime> quarter, poll;
    record("*/15 - - - - -", quarter);
    clock->advance(20s); // 00:00:20.250, next wake at 00:00:30
    // The new job has to bring the wake forward to 00:00:21. If the old one at 00:00:30 stood,
    // both runs expected below would be missed.
    record("*/1 - - - - -", poll);
    clock->advance(2s);
    ASSERT_EQ(poll.size(), 2);
    EXPECT_EQ(poll.first().toString(Qt::ISODate), "2024-01-01T00:00:21");
    EXPECT_EQ(quarter.size(), 1);
}

TEST_F(CronSchedulerTest, OutOfRangeValuesAreRefused)
{
    // A schedule built from fields bypasses parse(), so schedule() has to check the ranges itself
    // and must register nothing when it throws.
    EXPECT_THROW(scheduler.schedule(CronSchedule{.hours = CronField::value(24)}, [] {}), std::invalid_argument);
    EXPECT_EQ(scheduler.jobCount(), 0);
}

TEST_F(CronSchedulerTest, AClockJumpBackDoesNotRunAJobTwice)
{
    QList<QDateTime> daily, polls;
    QList<std::chrono::milliseconds> hourly;
    record("- 30 10 - - -", daily);
    record("*/1 - - - - -", polls);
    // Records elapsed time, which does not go back with the wall clock. The tick at 10:00 and the
    // repeated 09:00 lie 45 + 15 = 60 minutes apart on it, although the wall clock then reads an
    // hour less.
    scheduler.schedule(CronSchedule::parse("- 0 - - - -"), [&] { hourly << clock->elapsed(); });
    clock->advanceTo(QDateTime(QDate(2024, 1, 1), QTime(10, 45)));
    ASSERT_EQ(daily.size(), 1);

    // Set back by two hours: 10:30 and the hours 9 and 10 come round again.
    clock->jump(-2h);
    const qsizetype pollsBefore = polls.size();
    clock->advanceTo(QDateTime(QDate(2024, 1, 1), QTime(10, 59)));
    EXPECT_EQ(daily.size(), 1);
    // The every-second poll keeps going.
    EXPECT_GE(polls.size() - pollsBefore, 2 * 3600 - 15 * 60 - 1);

    clock->advanceTo(QDateTime(QDate(2024, 1, 2), QTime(11, 0)));
    // 10:30 was passed three times, twice on the first day, but only one run a day may count.
    EXPECT_EQ(daily.size(), 2);
    EXPECT_EQ(daily.last().toString(Qt::ISODate), "2024-01-02T10:30:00");
    // However the wall clock reads, the hourly job never ran twice within an hour.
    for (qsizetype i = 1; i < hourly.size(); ++i)
        EXPECT_GE(hourly[i] - hourly[i - 1], 59min) << i;
}

TEST_F(CronSchedulerTest, ABigJumpBackRunsADailyJobOncePerDayOfRealTime)
{
    QList<QDateTime> daily;
    record("- 30 10 - - -", daily);
    clock->advanceTo(QDateTime(QDate(2024, 1, 5), QTime(11, 0)));
    ASSERT_EQ(daily.size(), 5);
    // Back to 11:00 on 2 January. The three days that follow carry dates that have had their run,
    // so a guard that went by dates alone would leave the count at 5.
    clock->jump(-3 * 24h);
    clock->advance(3 * 24h);
    // Three more days of real time: three more runs, not six.
    EXPECT_EQ(daily.size(), 8);
}

TEST_F(CronSchedulerTest, AJumpForwardSkipsWithoutDoubling)
{
    QList<QDateTime> minutes;
    record("- - - - - -", minutes);
    clock->advance(10min);
    // The 5 hours jumped over hold 300 minute ticks. None is made up for, so the total is 10 + 10.
    clock->jump(5h);
    clock->advance(10min);
    EXPECT_EQ(minutes.size(), 20);
}

TEST(CronSchedulerDstTest, TheRepeatedHourDoesNotRunJobsTwice)
{
    // Central European rules: on 2024-10-27 the clock goes from 03:00 back to 02:00.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The offset in the text fixes the instant without regard to the zone: just under 4 hours
    // before the change at 01:00 UTC.
    const QDateTime start = QDateTime::fromString("2024-10-26T23:00:00.250+02:00", Qt::ISODateWithMs);
    ASSERT_TRUE(start.isValid());
    auto clock = std::make_shared<FakeCronClock>(start);
    CronScheduler scheduler(clock);
    int daily = 0, hourly = 0, minutes = 0;
    scheduler.schedule(CronSchedule::parse("- 30 2 - - -"), [&] { ++daily; });
    scheduler.schedule(CronSchedule::parse("- 0 - - - -"), [&] { ++hourly; });
    scheduler.schedule(CronSchedule::parse("- - - - - -"), [&] { ++minutes; });
    clock->advance(6h); // 23:00 to 04:00 local, through a 25-hour day
    // 02:30 comes round 3.5 and again 4.5 hours into the span; the second must not count.
    EXPECT_EQ(daily, 1);
    EXPECT_EQ(hourly, 5); // 00, 01, 02, 03, 04: the second 02:00 is skipped
    EXPECT_EQ(minutes, 6 * 60);
}

TEST(CronSchedulerDstTest, TheShortDayStillRunsTheDailyJob)
{
    // On 2024-03-31 the clock goes from 02:00 to 03:00.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Noon is past 10:30, so the first run falls on the day of 23 hours. 72 hours later the local
    // clock reads 13:00, late enough for the third run.
    auto clock = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 3, 30), QTime(12, 0, 0, 250)));
    CronScheduler scheduler(clock);
    QList<QDateTime> runs;
    scheduler.schedule(CronSchedule::parse("- 30 10 - - -"), [&] { runs << clock->now(); });
    clock->advance(3 * 24h);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].toString(Qt::ISODate), "2024-03-31T10:30:00");
}

TEST(CronSchedulerSystemClockTest, LocalOffsetsFollowTheZoneOfTheCLibrary)
{
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    SystemCronClock clock;
    // Winter, summer, the last second before the autumn change and the first one after it, and an
    // instant before 1970, where the milliseconds are negative.
    for (const char *at : {"2024-01-15T12:00:00Z", "2024-07-15T12:00:00Z", "2024-10-27T00:59:59Z",
                           "2024-10-27T01:00:00Z", "1960-06-01T00:00:00.500Z"}) {
        const QDateTime instant = QDateTime::fromString(QString::fromLatin1(at), Qt::ISODateWithMs);
        ASSERT_TRUE(instant.isValid()) << at;
        EXPECT_EQ(clock.offsetFromUtc(instant.toMSecsSinceEpoch()), instant.toLocalTime().offsetFromUtc()) << at;
    }
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 now = clock.epochMs();
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, 1000);
}

TEST(CronSchedulerSystemClockTest, RunsOncePerWholeSecond)
{
    CronScheduler scheduler;
    QList<QDateTime> runs;
    scheduler.schedule(CronSchedule{.seconds = CronField::every(1)},
                       [&] { runs << QDateTime::currentDateTimeUtc(); });
    // The wait ends once 3 runs are seen; a burst of extra runs would push the count past 3.
    ASSERT_TRUE(waitUntil([&] { return runs.size() >= 3; }));
    ASSERT_EQ(runs.size(), 3);
    // Distinct whole seconds, so at least a second apart less timer slack.
    EXPECT_GE(runs.first().msecsTo(runs.last()), 1500);
}

} // namespace

#include "cron_scheduler_test.moc"
