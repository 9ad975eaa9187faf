/*
 * Works out a position in a repeating cycle from m_base, the offset kept from earlier, plus the
 * time since m_since was restarted while running; the timer only triggers frames.
 */
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"

SweepTimeline::SweepTimeline(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(FrameMs);
    connect(&m_timer, &QTimer::timeout, this, &SweepTimeline::frame);
}

void SweepTimeline::start()
{
    if (m_state == State::running)
        return;
    if (m_state == State::stopped)
        m_base = 0;
    m_state = State::running;
    m_since.start();
    m_timer.start();
}

void SweepTimeline::stop()
{
    m_timer.stop();
    m_state = State::stopped;
    m_base = 0;
}

void SweepTimeline::pause()
{
    if (m_state != State::running)
        return;
    // Read while still running, because currentTime() returns the old m_base in any other state.
    m_base = currentTime();
    m_timer.stop();
    m_state = State::paused;
}

int SweepTimeline::currentTime() const
{
    if (m_state != State::running)
        return m_base;
    return int((m_base + m_since.elapsed()) % DurationMs);
}

void SweepTimeline::setCurrentTime(int ms)
{
    // Wraps negative input too: -500 stays -500, then becomes 1500.
    m_base = ((ms % DurationMs) + DurationMs) % DurationMs;
    if (m_state == State::running)
        m_since.start();
    emit frame();
}
