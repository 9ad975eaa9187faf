#include "platform/cron/cron_scheduler.h"

#include "platform/cron/system_cron_clock.h"

#include <algorithm>

namespace {

// Whole seconds and minutes are cut in local wall-clock terms, by instant
// arithmetic: one offset lookup per tick instead of one per field, and no
// rebuilding of a local time from fields, which is ambiguous in the hour that
// repeats when daylight-saving time ends.
struct Instant {
    qint64 utcMs;
    qint64 offsetMs;
    qint64 localMs() const { return utcMs + offsetMs; }
};

Instant instantNow(const CronClock &clock)
{
    const qint64 utc = clock.epochMs();
    return {utc, qint64(clock.offsetFromUtc(utc)) * 1000};
}

qint64 floorTo(qint64 ms, qint64 unit)
{
    qint64 rest = ms % unit;
    if (rest < 0)
        rest += unit;
    return ms - rest;
}

// The longest sleep: a wall clock that was set, or a machine back from
// suspend (the timer does not count its sleep), shows within it.
constexpr qint64 lookAheadMs = 60000;

CronWallTime wallAt(qint64 localMs)
{
    return CronWallTime::fromLocalMs(localMs);
}

} // namespace

void CronJobHandle::cancel()
{
    const auto job = m_job.lock();
    if (!job || job->cancelled)
        return;
    job->cancelled = true;
    job->runAgain = false;
    if (job->owner)
        job->owner->remove(job.get());
}

bool CronJobHandle::isActive() const
{
    const auto job = m_job.lock();
    return job && !job->cancelled && job->owner;
}

CronScheduler::CronScheduler(QObject *parent) : CronScheduler(std::make_shared<SystemCronClock>(), parent) {}

CronScheduler::CronScheduler(std::shared_ptr<CronClock> clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

CronScheduler::~CronScheduler()
{
    m_clock->cancelWake();
}

CronJobHandle CronScheduler::add(const CronSchedule &schedule, Job job, AsyncJob asyncJob)
{
    schedule.validate();
    auto entry = std::make_shared<CronJob>();
    entry->schedule = schedule;
    entry->job = std::move(job);
    entry->asyncJob = std::move(asyncJob);
    entry->shortestInterval = schedule.shortestInterval() * 9 / 10;
    entry->owner = this;
    if (m_stopped) {
        entry->cancelled = true;
        return CronJobHandle(entry);
    }
    m_jobs.push_back(entry);
    arm();
    return CronJobHandle(entry);
}

void CronScheduler::stop()
{
    m_stopped = true;
    for (const auto &job : m_jobs) {
        job->cancelled = true;
        job->runAgain = false;
    }
    m_jobs.clear();
    m_clock->cancelWake();
}

void CronScheduler::remove(const CronJob *job)
{
    std::erase_if(m_jobs, [job](const auto &entry) { return entry.get() == job; });
    arm();
}

bool CronScheduler::needsSecondTicks() const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [](const auto &job) { return job->schedule.needsSecondTicks(); });
}

qint64 CronScheduler::tickUnit() const
{
    return needsSecondTicks() ? 1000 : 60000;
}

qint64 CronScheduler::dueAfter(CronJob &job, qint64 from, qint64 unit) const
{
    // A search from an earlier tick that found nothing before its answer
    // still holds: the job has not run since.
    if (job.dueAt && job.dueFrom <= from && from < *job.dueAt)
        return *job.dueAt;
    const qint64 end = from + lookAheadMs;
    qint64 at = from + unit;
    while (at < end) {
        const CronWallTime wall = wallAt(at);
        if (job.schedule.matches(wall) && (!job.lastPeriod || job.schedule.periodKey(wall) != *job.lastPeriod))
            break;
        // Without a seconds field every tick of a minute answers alike.
        at = job.schedule.seconds ? at + unit : floorTo(at, 60000) + 60000;
    }
    job.dueFrom = from;
    job.dueAt = std::min(at, end);
    return *job.dueAt;
}

void CronScheduler::arm()
{
    if (m_jobs.empty()) {
        m_clock->cancelWake();
        return;
    }
    const qint64 unit = tickUnit();
    if (unit != m_unit) {
        m_unit = unit;
        for (const auto &job : m_jobs)
            job->dueAt.reset();
    }
    const Instant now = instantNow(*m_clock);
    qint64 from = floorTo(now.localMs(), unit);
    // Woken a little early: the tick just handled lies ahead of the clock.
    if (m_lastTickUtc && m_lastTickLocal && now.utcMs < *m_lastTickUtc && *m_lastTickUtc - now.utcMs <= 1000)
        from = std::max(from, *m_lastTickLocal);
    qint64 next = from + lookAheadMs;
    for (const auto &job : m_jobs)
        next = std::min(next, dueAfter(*job, from, unit));
    m_clock->wakeAt(QDateTime::fromMSecsSinceEpoch(next - now.offsetMs, Qt::UTC), [this] {
        try {
            tick();
        } catch (...) {
            // Nothing may escape into the event loop; the next tick re-arms.
        }
        arm();
    });
}

void CronScheduler::tick()
{
    const qint64 unit = tickUnit();
    const Instant now = instantNow(*m_clock);
    // Half a second of slack absorbs a timer that fires a little early.
    const qint64 localTick = floorTo(now.localMs() + 500, unit);
    if (m_lastTickLocal && *m_lastTickLocal == localTick)
        return;
    const bool wentBack = m_lastTickLocal && localTick < *m_lastTickLocal;
    m_lastTickLocal = localTick;
    m_lastTickUtc = localTick - now.offsetMs;
    const CronWallTime wall = wallAt(localTick);
    // Jobs may cancel or register jobs while they run.
    const auto jobs = m_jobs;
    for (const auto &job : jobs) {
        if (job->cancelled)
            continue;
        // Not due before its next due tick, as long as time runs forward.
        if (!wentBack && job->dueAt && job->dueFrom < localTick && localTick < *job->dueAt)
            continue;
        job->dueAt.reset();
        consider(job, wall);
    }
}

void CronScheduler::consider(const std::shared_ptr<CronJob> &job, const CronWallTime &time)
{
    if (!job->schedule.matches(time))
        return;
    const qint64 period = job->schedule.periodKey(time);
    const auto elapsed = m_clock->elapsed();
    if (job->lastPeriod) {
        if (period == *job->lastPeriod)
            return;
        // The wall clock went back: replaying time already lived through.
        if (period < *job->lastPeriod && elapsed - job->lastRunElapsed < job->shortestInterval)
            return;
    }
    job->lastPeriod = period;
    job->lastRunElapsed = elapsed;
    if (job->running) {
        job->runAgain = true;
        return;
    }
    run(job);
}

QCoro::Task<> CronScheduler::run(std::shared_ptr<CronJob> job)
{
    job->running = true;
    do {
        job->runAgain = false;
        try {
            if (job->asyncJob)
                co_await job->asyncJob();
            else if (job->job)
                job->job();
        } catch (...) {
            // A job's failure is its own business.
        }
    } while (job->runAgain && !job->cancelled);
    job->running = false;
}
