/*
 * Keeps a wall clock and an elapsed clock that move only when a test says so. advance() moves both
 * and stops at each wake-up or deadline on the way, while jump() shifts the wall clock alone, like
 * a changed system time.
 */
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
    // Fixed on the elapsed clock, so a later jump() doesn't move it. A time already past gives a
    // wait of 0 and fires at the next advance(), even one of 0 ms.
    m_deadline = m_elapsed + std::chrono::milliseconds(std::max<qint64>(0, at.toMSecsSinceEpoch() - m_wallMs));
    m_callback = std::move(callback);
}

void FakeCronClock::cancelWake()
{
    m_deadline.reset();
    m_callback = nullptr;
}

WallDeadline FakeCronClock::deadlineAt(qint64 epochMs) const
{
    const WallDeadline deadline = WallDeadline::byHand(epochMs <= m_wallMs);
    if (!deadline.hasCome())
        m_deadlines.emplace(epochMs, deadline);
    return deadline;
}

void FakeCronClock::markDeadlinesCome()
{
    // Each in turn: one that comes may give the next.
    while (!m_deadlines.empty() && m_deadlines.begin()->first <= m_wallMs) {
        const WallDeadline deadline = m_deadlines.begin()->second;
        // Taken out before it is marked, because marking may add another deadline to the map.
        m_deadlines.erase(m_deadlines.begin());
        deadline.markCome();
    }
}

void FakeCronClock::advance(std::chrono::milliseconds span)
{
    using std::chrono::milliseconds;
    const auto end = m_elapsed + span;
    for (;;) {
        // The next of the wake-up and the first deadline, on the elapsed clock.
        std::optional<milliseconds> next = m_deadline;
        if (!m_deadlines.empty()) {
            const auto deadline = m_elapsed + milliseconds(std::max<qint64>(0, m_deadlines.begin()->first - m_wallMs));
            if (!next || deadline < *next)
                next = deadline;
        }
        if (!next || *next > end)
            break;
        m_wallMs += (*next - m_elapsed).count();
        m_elapsed = *next;
        markDeadlinesCome();
        if (m_deadline && *m_deadline <= m_elapsed) {
            // Cleared before the callback runs, so that the callback can set the next wake-up and
            // this same loop finds it: re-arming every 10 s, an advance of 25 s wakes at 10 and
            // 20.
            m_deadline.reset();
            const auto callback = std::move(m_callback);
            m_callback = nullptr;
            ++m_wakes;
            if (callback)
                callback();
        }
    }
    m_wallMs += (end - m_elapsed).count();
    m_elapsed = end;
    markDeadlinesCome();
}

void FakeCronClock::advanceTo(const QDateTime &time)
{
    // A time already past advances by 0, never backwards.
    advance(std::chrono::milliseconds(std::max<qint64>(0, now().msecsTo(time))));
}

void FakeCronClock::jump(std::chrono::milliseconds wallShift)
{
    m_wallMs += wallShift.count();
    // Deadlines follow the wall clock and may come at once; the wake-up waits for advance().
    markDeadlinesCome();
}
