/*
 * Supplies wall time, elapsed milliseconds and Qt timers. Each started QTimer is a child of
 * m_timers but is controlled by the returned handle, so it ends with whichever goes first, the
 * handle or the timekeeper.
 */
#include "platform/timing/system_timekeeper.h"

#include <QPointer>
#include <QTimer>

namespace {

class QtTimerHandle : public TimerHandle
{
public:
    QtTimerHandle(QObject &owner, std::chrono::milliseconds interval, bool repeat, Timekeeper::Callback callback)
        : m_timer(new QTimer(&owner))
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!repeat);
        m_timer->setInterval(interval);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [cb = std::move(callback)] {
            // The callback may destroy this handle; it only schedules the
            // QTimer's deletion, so the copy held by the slot stays valid.
            const auto keep = cb;
            // An exception must not pass from a slot into Qt's event loop; a repeating timer keeps
            // running after one.
            try {
                keep();
            } catch (...) {
            }
        });
        m_timer->start();
    }

    ~QtTimerHandle() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->disconnect();
            m_timer->deleteLater();
        }
    }

    void stop() override
    {
        if (m_timer)
            m_timer->stop();
    }

    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    // Turns null when the parent deletes the timer, so a handle that outlives the timekeeper does
    // nothing and reports inactive.
    QPointer<QTimer> m_timer;
};

} // namespace

SystemTimekeeper::SystemTimekeeper()
{
    // elapsed() has no meaning until the clock is started, so monotonicMs() counts from
    // construction.
    m_steady.start();
}

QDateTime SystemTimekeeper::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemTimekeeper::monotonicMs() const
{
    return m_steady.elapsed();
}

std::unique_ptr<TimerHandle> SystemTimekeeper::start(std::chrono::milliseconds interval, bool repeat,
                                                     Callback callback)
{
    return std::make_unique<QtTimerHandle>(m_timers, interval, repeat, std::move(callback));
}
