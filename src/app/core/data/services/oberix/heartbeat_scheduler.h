#pragma once

#include "app/core/data/services/oberix/oberix_scheduler.h"
#include "platform/cron/cron_job_handle.h"

#include <memory>
#include <optional>

class CronScheduler;
class HeartbeatService;

// The session's heartbeat at seconds 0 and 30 of every minute.
class HeartbeatScheduler : public OberixScheduler
{
public:
    HeartbeatScheduler(CronScheduler &scheduler, HeartbeatService &heartbeat);
    ~HeartbeatScheduler() override;

    void setMediator(OberixMediator *mediator) override { *m_mediator = mediator; }
    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;

    bool isRunning() const { return m_task.has_value(); }

private:
    CronScheduler &m_scheduler;
    HeartbeatService &m_heartbeat;
    // Shared with the job, which may run once more after this object is gone.
    std::shared_ptr<OberixMediator *> m_mediator = std::make_shared<OberixMediator *>(nullptr);
    std::optional<CronJobHandle> m_task;
    // Which start the armed job belongs to; shared with the job.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};
