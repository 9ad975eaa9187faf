#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/timing/sleep_until.h"

namespace {

qint64 floorToSecond(qint64 ms)
{
    qint64 rest = ms % 1000;
    if (rest < 0)
        rest += 1000;
    return ms - rest;
}

} // namespace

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

qint64 GetStatusServiceImpl::nextDue(qint64 due, qint64 now)
{
    const qint64 next = due + 1000;
    if (next <= now)
        return floorToSecond(now);
    // Half a second of slack: a wall clock set back by less leaves one
    // longer gap rather than a second polled twice.
    if (next - now > 1500)
        return floorToSecond(now) + 1000;
    return next;
}

bool GetStatusServiceImpl::isPolling() const
{
    return !m_closed && !m_scheduler->isStopped();
}

void GetStatusServiceImpl::_startTask()
{
    if (m_job || m_selfTimed)
        return;
    const CronClock &clock = m_scheduler->clock();
    if (clock.steadyAt(clock.epochMs())) {
        m_selfTimed = true;
        _pollEverySecond(QPointer<GetStatusServiceImpl>(this)); // runs detached
        return;
    }
    QPointer<GetStatusServiceImpl> self(this);
    m_job = m_scheduler->schedule(CronSchedule{.seconds = CronField::every(1)},
                                  [self]() { return _handleStatus(self, std::nullopt); });
}

// Static, holding only a guarded pointer: the service may go while a poll
// waits for its second or its reply.
QCoro::Task<> GetStatusServiceImpl::_pollEverySecond(QPointer<GetStatusServiceImpl> self)
{
    qint64 due = floorToSecond(self->m_scheduler->clock().epochMs()) + 1000;
    while (self && self->isPolling()) {
        // The clock runs in real time: the service chose this path for it.
        const std::chrono::steady_clock::time_point at = *self->m_scheduler->clock().steadyAt(due);
        // Without a port there is no link thread to wait on.
        if (!self->m_upsSerial || !self->m_upsSerial->isConnected()) {
            QCoro::Task<> pause = sleepUntil(at);
            co_await pause;
            if (!self || !self->isPolling())
                co_return;
        }
        QCoro::Task<> poll = _handleStatus(self, at);
        co_await poll;
        // A poll that ended before its second (it failed at once) still
        // keeps to one a second.
        QCoro::Task<> rest = sleepUntil(at);
        co_await rest;
        if (!self)
            co_return;
        due = nextDue(due, self->m_scheduler->clock().epochMs());
    }
}

QCoro::Task<> GetStatusServiceImpl::_handleStatus(QPointer<GetStatusServiceImpl> self,
                                                  std::optional<std::chrono::steady_clock::time_point> at)
{
    if (!self || !self->m_upsSerial)
        co_return;
    std::optional<StatusModel> reading;
    try {
        QCoro::Task<StatusModel> asked = at ? self->m_upsSerial->getStatusAt(*at) : self->m_upsSerial->getStatus();
        reading = co_await asked;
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
