#include "platform/cron/cron_scheduler.h"

#include "platform/cron/system_cron_clock.h"

#include <algorithm>

namespace {

// Whole seconds and minutes are cut in local wall-clock terms, by instant
// arithmetic: one time-zone lookup per tick instead of one per field, and no
// rebuilding of a local time from fields, which is ambiguous in the hour that
// repeats when daylight-saving time ends.
struct Instant {
    qint64 utcMs;
    qint64 offsetMs;
    qint64 localMs() const { return utcMs + offsetMs; }
};

Instant instantOf(const QDateTime &time)
{
    return {time.toMSecsSinceEpoch(), qint64(time.offsetFromUtc()) * 1000};
}

qint64 floorTo(qint64 ms, qint64 unit)
{
    qint64 rest = ms % unit;
    if (rest < 0)
        rest += unit;
    return ms - rest;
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

void CronScheduler::arm()
{
    if (m_jobs.empty()) {
        m_clock->cancelWake();
        return;
    }
    const qint64 unit = needsSecondTicks() ? 1000 : 60000;
    const Instant now = instantOf(m_clock->now());
    qint64 next = floorTo(now.localMs(), unit) + unit - now.offsetMs;
    // Woken a little early: the tick just handled lies ahead of the clock.
    if (m_lastTickUtc && now.utcMs < *m_lastTickUtc && *m_lastTickUtc - now.utcMs <= 1000)
        next = std::max(next, *m_lastTickUtc + unit);
    m_clock->wakeAt(QDateTime::fromMSecsSinceEpoch(next, Qt::UTC), [this] {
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
    const qint64 unit = needsSecondTicks() ? 1000 : 60000;
    const Instant now = instantOf(m_clock->now());
    // Half a second of slack absorbs a timer that fires a little early.
    const qint64 localTick = floorTo(now.localMs() + 500, unit);
    if (m_lastTickLocal && *m_lastTickLocal == localTick)
        return;
    m_lastTickLocal = localTick;
    m_lastTickUtc = localTick - now.offsetMs;
    // The local wall-clock fields, carried in a time without a zone.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(localTick, Qt::UTC);
    // Jobs may cancel or register jobs while they run.
    const auto jobs = m_jobs;
    for (const auto &job : jobs) {
        if (!job->cancelled)
            consider(job, wall);
    }
}

void CronScheduler::consider(const std::shared_ptr<CronJob> &job, const QDateTime &time)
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
