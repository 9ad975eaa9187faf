#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/async/settled.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/hot_path.h"

#include <QTimer>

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

VANTELO_HOT_PATH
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

VANTELO_HOT_PATH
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
        _pollAt(floorToSecond(clock.epochMs()) + 1000);
        return;
    }
    QPointer<GetStatusServiceImpl> self(this);
    m_job = m_scheduler->schedule(CronSchedule{.seconds = CronField::every(1)},
                                  [self]() { return _handleStatus(self); });
}

// Callbacks rather than a coroutine chain: a reading a second costs this
// thread one wake-up, and as little as it can.
VANTELO_HOT_PATH
void GetStatusServiceImpl::_pollAt(qint64 due)
{
    if (!isPolling())
        return;
    // The clock runs in real time: the service chose this path for it.
    const std::chrono::steady_clock::time_point at = *m_scheduler->clock().steadyAt(due);
    // Without a port there is no link thread to wait on.
    if (!m_upsSerial || !m_upsSerial->isConnected()) {
        _at(at, [this, due, at] {
            if (isPolling())
                _ask(due, at);
        });
        return;
    }
    _ask(due, at);
}

VANTELO_HOT_PATH
void GetStatusServiceImpl::_ask(qint64 due, std::chrono::steady_clock::time_point at)
{
    if (!m_upsSerial) {
        _afterPoll(due, at);
        return;
    }
    // The service may go while the reading is awaited.
    m_upsSerial->requestStatusAt(at, [self = m_self, due, at](Outcome<StatusModel> outcome) VANTELO_HOT_LAMBDA {
        if (!self)
            return;
        self->_take(std::move(outcome));
        // A listener may have ended the service.
        if (self)
            self->_afterPoll(due, at);
    });
}

VANTELO_HOT_PATH
void GetStatusServiceImpl::_afterPoll(qint64 due, std::chrono::steady_clock::time_point at)
{
    // A poll that ended before its second (it failed at once) still keeps
    // to one a second.
    _at(at, [this, due] { _pollAt(nextDue(due, m_scheduler->clock().epochMs())); });
}

// A template rather than a std::function: the usual reply comes after its
// second, and then `then` is a plain call, with nothing made for it.
template<typename Then>
void GetStatusServiceImpl::_at(std::chrono::steady_clock::time_point at, Then then)
{
    using namespace std::chrono;
    const auto wait = ceil<milliseconds>(at - steady_clock::now());
    if (wait.count() <= 0) {
        then();
        return;
    }
    QTimer::singleShot(wait, Qt::PreciseTimer, this,
                       [this, at, then = std::move(then)]() mutable { _at(at, std::move(then)); });
}

QCoro::Task<> GetStatusServiceImpl::_handleStatus(QPointer<GetStatusServiceImpl> self)
{
    if (!self || !self->m_upsSerial)
        co_return;
    QCoro::Task<Outcome<StatusModel>> asked = settled(self->m_upsSerial->getStatus());
    Outcome<StatusModel> outcome = co_await asked;
    if (self)
        self->_take(std::move(outcome));
}

VANTELO_HOT_PATH
void GetStatusServiceImpl::_take(Outcome<StatusModel> outcome)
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

VANTELO_HOT_PATH
void GetStatusServiceImpl::publish(const std::optional<StatusModel> &status)
{
    if (!m_closed)
        emit statusReceived(status);
}
