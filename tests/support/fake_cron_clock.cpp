#include "support/fake_cron_clock.h"

FakeCronClock::FakeCronClock(const QDateTime &start) : m_wallMs(start.toMSecsSinceEpoch()) {}

QDateTime FakeCronClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_wallMs);
}

std::chrono::milliseconds FakeCronClock::elapsed() const
{
    return m_elapsed;
}

void FakeCronClock::wakeAt(const QDateTime &at, std::function<void()> callback)
{
    m_deadline = m_elapsed + std::chrono::milliseconds(std::max<qint64>(0, at.toMSecsSinceEpoch() - m_wallMs));
    m_callback = std::move(callback);
}

void FakeCronClock::cancelWake()
{
    m_deadline.reset();
    m_callback = nullptr;
}

void FakeCronClock::advance(std::chrono::milliseconds span)
{
    const auto end = m_elapsed + span;
    while (m_deadline && *m_deadline <= end) {
        m_wallMs += (*m_deadline - m_elapsed).count();
        m_elapsed = *m_deadline;
        m_deadline.reset();
        const auto callback = std::move(m_callback);
        m_callback = nullptr;
        ++m_wakes;
        if (callback)
            callback();
    }
    m_wallMs += (end - m_elapsed).count();
    m_elapsed = end;
}

void FakeCronClock::advanceTo(const QDateTime &time)
{
    advance(std::chrono::milliseconds(std::max<qint64>(0, now().msecsTo(time))));
}

void FakeCronClock::jump(std::chrono::milliseconds wallShift)
{
    m_wallMs += wallShift.count();
}
