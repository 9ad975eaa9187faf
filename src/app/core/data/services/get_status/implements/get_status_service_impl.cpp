#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"

GetStatusServiceImpl::GetStatusServiceImpl(UpsSerialService *upsSerial, CronScheduler *scheduler, QObject *parent)
    : GetStatusService(parent), m_upsSerial(upsSerial), m_scheduler(scheduler)
{
    _startTask();
}

GetStatusServiceImpl::~GetStatusServiceImpl()
{
    if (m_job)
        m_job->cancel();
}

void GetStatusServiceImpl::close()
{
    if (m_job)
        m_job->cancel();
    m_closed = true;
}

void GetStatusServiceImpl::_startTask()
{
    if (m_job)
        return;
    QPointer<GetStatusServiceImpl> self(this);
    m_job = m_scheduler->schedule(CronSchedule{.seconds = CronField::every(1)},
                                  [self]() { return _handleStatus(self); });
}

// Static, holding only a guarded pointer: the service may be gone by the
// time a slow exchange returns.
QCoro::Task<> GetStatusServiceImpl::_handleStatus(QPointer<GetStatusServiceImpl> self)
{
    if (!self || !self->m_upsSerial)
        co_return;
    std::optional<StatusModel> reading;
    try {
        reading = co_await self->m_upsSerial->getStatus();
    } catch (const UPSNotConnectedError &) {
        if (self)
            self->m_lastStatus.reset();
        co_return;
    } catch (...) {
        // A refused reply publishes nothing: repeating the last reading would
        // show and store a state the UPS has left. Once the failures have
        // dropped the link there is no last reading either.
        if (self && (!self->m_upsSerial || !self->m_upsSerial->isConnected()))
            self->m_lastStatus.reset();
        co_return;
    }
    if (!self)
        co_return;
    self->m_lastStatus = reading;
    self->publish(reading);
}

void GetStatusServiceImpl::publish(const std::optional<StatusModel> &status)
{
    if (!m_closed)
        emit statusReceived(status);
}
