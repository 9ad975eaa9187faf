#pragma once

#include "app/core/data/services/oberix/oberix_scheduler.h"
#include "platform/cron/cron_job_handle.h"

#include <QString>

#include <memory>
#include <optional>

class CronScheduler;
class LocalStorage;
class UpdateTokenService;

// The session token's refresh at minutes 0, 20 and 40 of every hour, signed
// with the secret key read when the job was armed. Each refresh body carries
// the newest session token: the one read when armed, then the one the last
// successful refresh returned.
class UpdateTokenScheduler : public OberixScheduler
{
public:
    UpdateTokenScheduler(CronScheduler &scheduler, UpdateTokenService &updateToken, LocalStorage &secureStorage);
    ~UpdateTokenScheduler() override;

    void setMediator(OberixMediator *mediator) override { m_state->mediator = mediator; }
    // Throws SecretKeyException without a stored secret key and
    // AccessKeyException without a stored token; nothing is armed then.
    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;

    bool isRunning() const { return m_task.has_value(); }

private:
    // Shared with the job, which may run once more after this object is gone.
    struct State {
        OberixMediator *mediator = nullptr;
        QString secretKey;
        QString token;
        // Bumped by every start and stop: a reply that arrives for an older
        // arming is dropped, so a stopped link stores no token.
        int generation = 0;
    };

    CronScheduler &m_scheduler;
    UpdateTokenService &m_updateToken;
    LocalStorage &m_storage;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::optional<CronJobHandle> m_task;
};
