#include "app/core/data/services/oberix/heartbeat_scheduler.h"

#include "app/core/data/services/oberix/heartbeat_service.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/data/services/oberix/oberix_stop.h"
#include "platform/cron/cron_scheduler.h"

HeartbeatScheduler::HeartbeatScheduler(CronScheduler &scheduler, HeartbeatService &heartbeat)
    : m_scheduler(scheduler)
    , m_heartbeat(heartbeat)
{
}

HeartbeatScheduler::~HeartbeatScheduler()
{
    if (m_task)
        m_task->cancel();
    *m_mediator = nullptr;
}

QCoro::Task<void> HeartbeatScheduler::start()
{
    if (m_task) {
        auto stopping = stop();
        co_await stopping;
    }
    HeartbeatService *heartbeat = &m_heartbeat;
    std::shared_ptr<OberixMediator *> mediator = m_mediator;
    // A beat's reply that comes after a stop or a new start belongs to a
    // link that is no more: it must not stop the one running now.
    const quint64 armed = ++*m_generation;
    std::shared_ptr<quint64> generation = m_generation;
    m_task = m_scheduler.schedule(CronSchedule{.seconds = CronField::every(30)},
                                  [heartbeat, mediator, generation, armed]() -> QCoro::Task<> {
                                      // A failed call (time-out, no answer) waits for the next beat.
                                      auto beating = heartbeat->call();
                                      const OberixShortResponseModel reply = co_await beating;
                                      if (*generation != armed)
                                          co_return;
                                      if (reply.code != oberixSuccessCode)
                                          stopLinkDetached(*mediator, reply.code);
                                  });
}

QCoro::Task<void> HeartbeatScheduler::stop()
{
    ++*m_generation;
    if (m_task) {
        m_task->cancel();
        m_task.reset();
    }
    co_return;
}
