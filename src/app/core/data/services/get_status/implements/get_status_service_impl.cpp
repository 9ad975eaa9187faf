#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"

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

void GetStatusServiceImpl::close()
{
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

const CronClock &GetStatusServiceImpl::clock() const
{
    return m_scheduler->clock();
}

void GetStatusServiceImpl::_startTask()
{
    if (m_started)
        return;
    m_started = true;
    _pollAt(floorToSecond(clock().epochMs()) + 1000);
}

void GetStatusServiceImpl::_pollAt(qint64 due)
{
    if (!isPolling())
        return;
    const WallDeadline at = clock().deadlineAt(due);
    // Without a port there is no link thread to wait on: the second is
    // waited for here, so that the last reading is cleared on it.
    if (!m_upsSerial || !m_upsSerial->isConnected()) {
        at.whenCome(this, [this, due, at] {
            if (isPolling())
                _ask(due, at);
        });
        return;
    }
    _ask(due, at);
}

void GetStatusServiceImpl::_ask(qint64 due, const WallDeadline &at)
{
    if (!m_upsSerial) {
        _afterPoll(due, at);
        return;
    }
    // The service may go while the reading is awaited.
    m_upsSerial->requestStatusAt(at, [self = QPointer(this), due, at](Outcome<StatusModel> outcome) {
        if (!self)
            return;
        self->_handleStatus(std::move(outcome));
        // A listener may have ended the service.
        if (self)
            self->_afterPoll(due, at);
    });
}

void GetStatusServiceImpl::_afterPoll(qint64 due, const WallDeadline &at)
{
    // A poll that ended before its second (it failed at once) still keeps
    // to one a second.
    at.whenCome(this, [this, due] { _pollAt(nextDue(due, clock().epochMs())); });
}

void GetStatusServiceImpl::_handleStatus(Outcome<StatusModel> outcome)
{
    if (outcome.ok()) {
        const std::optional<StatusModel> reading = outcome.take();
        m_lastStatus = reading;
        publish(reading);
        return;
    }
    try {
        std::rethrow_exception(outcome.failure());
    } catch (const UPSNotConnectedError &) {
        m_lastStatus.reset();
    } catch (...) {
        // A refused reply publishes nothing: repeating the last reading would
        // show and store a state the UPS has left. Once the failures have
        // dropped the link there is no last reading either.
        if (!m_upsSerial || !m_upsSerial->isConnected())
            m_lastStatus.reset();
    }
}

void GetStatusServiceImpl::publish(const std::optional<StatusModel> &status)
{
    if (!m_closed)
        emit statusReceived(status);
}
