#pragma once

#include <memory>

struct CronJob;

// The registration of one cron job. Copies refer to the same job. Dropping
// the handle does not cancel the job; cancel() does.
class CronJobHandle
{
public:
    CronJobHandle() = default;

    // No later run starts, and a catch-up run that was pending is dropped; a
    // run already in progress goes on to its end. Safe to call more than
    // once, from inside the job itself, and after the scheduler is gone.
    void cancel();
    bool isActive() const;

private:
    friend class CronScheduler;
    explicit CronJobHandle(std::weak_ptr<CronJob> job) : m_job(std::move(job)) {}

    std::weak_ptr<CronJob> m_job;
};
