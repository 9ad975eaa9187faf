#pragma once

#include "platform/cron/cron_clock.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/cron/cron_schedule.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// The program's one cron-style scheduler.
//
//     CronScheduler scheduler;                      // the system clock
//     CronJobHandle poll = scheduler.schedule(
//         CronSchedule{.seconds = CronField::every(1)},
//         [this]() -> QCoro::Task<> { co_await pollOnce(); });
//     CronJobHandle daily = scheduler.schedule(CronSchedule::parse("- 30 10 - - -"),
//                                              [this] { check(); });
//     poll.cancel();
//
// Rules:
// - It ticks on whole wall-clock seconds while some job has a seconds field
//   other than the single value 0, otherwise on whole minutes, and sleeps
//   while it has no job. It wakes only at the ticks where some job is due,
//   and at least once a minute, so a wall clock that was set or a machine
//   back from suspend is noticed. The timer is re-armed at every wake from
//   the wall clock, so it does not drift.
// - At a tick a job runs when every given field matches the local time and
//   it has not run yet in the current period of its finest given field (the
//   second, minute, hour, day or month): a job without a seconds field runs
//   once in each matching minute, a job with only a day field once a day, a
//   weekly or monthly one once a week or month. Jobs due at one tick start in
//   the order they were registered.
// - A job is a plain function or a coroutine returning QCoro::Task<>. An
//   asynchronous job still running when it falls due again runs exactly once
//   more right after it ends, never twice at a time.
// - Whatever a job throws is caught and dropped here.
// - When the wall clock goes back (a correction, the end of daylight-saving
//   time) a job does not run again in a period it already ran in, nor before
//   its shortest interval of real time has passed since its last run.
// - The callable is kept alive until its last run has ended, even after
//   cancel() or the scheduler's destruction; what it captures must be
//   equally safe to use then.
class CronScheduler : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<void()>;
    using AsyncJob = std::function<QCoro::Task<>()>;

    explicit CronScheduler(QObject *parent = nullptr);
    explicit CronScheduler(std::shared_ptr<CronClock> clock, QObject *parent = nullptr);
    ~CronScheduler() override;

    // Throws std::invalid_argument when a field value is out of range.
    template <typename F>
    CronJobHandle schedule(const CronSchedule &schedule, F &&job)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<F &>, QCoro::Task<>>)
            return add(schedule, Job(), AsyncJob(std::forward<F>(job)));
        else
            return add(schedule, Job(std::forward<F>(job)), AsyncJob());
    }

    // Jobs not cancelled yet.
    int jobCount() const { return int(m_jobs.size()); }

    // The clock the jobs run by; jobs that stamp or compare times read it, so
    // they agree with the tick that started them.
    const CronClock &clock() const { return *m_clock; }

    // Cancels every job and refuses new ones (their handles come back
    // inactive), so nothing starts while the program takes its services
    // apart. Runs in progress go on to their end.
    void stop();
    bool isStopped() const { return m_stopped; }

private:
    friend class CronJobHandle;

    CronJobHandle add(const CronSchedule &schedule, Job job, AsyncJob asyncJob);
    void remove(const CronJob *job);
    void arm();
    void tick();
    void consider(const std::shared_ptr<CronJob> &job, const CronWallTime &time);
    bool needsSecondTicks() const;
    qint64 tickUnit() const;
    // The first tick after `from` (local wall-clock milliseconds, on the
    // tick grid of `unit`) at which the job may run, looking at most a
    // minute ahead: the end of that minute when it is not due before.
    qint64 dueAfter(CronJob &job, qint64 from, qint64 unit) const;
    static QCoro::Task<> run(std::shared_ptr<CronJob> job);

    std::shared_ptr<CronClock> m_clock;
    std::vector<std::shared_ptr<CronJob>> m_jobs;
    std::optional<qint64> m_lastTickLocal;
    std::optional<qint64> m_lastTickUtc;
    qint64 m_unit = 0;
    bool m_stopped = false;
};

// One registered job; shared by the scheduler, its handles and its runs.
struct CronJob {
    CronSchedule schedule;
    CronScheduler::Job job;
    CronScheduler::AsyncJob asyncJob;
    std::chrono::milliseconds shortestInterval;
    QPointer<CronScheduler> owner;
    std::optional<qint64> lastPeriod;
    std::chrono::milliseconds lastRunElapsed{0};
    // The scheduler's last look ahead, in local wall-clock milliseconds:
    // from the tick `dueFrom`, not due before `dueAt`.
    std::optional<qint64> dueAt;
    qint64 dueFrom = 0;
    bool running = false;
    bool runAgain = false;
    bool cancelled = false;
};
