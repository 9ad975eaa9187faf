/*
 * Runs a timer only while its widget is shown, the animation is wanted and nobody else holds it.
 * The setters and the event filter change these flags and then call follow, which alone starts or
 * stops the timer. Elapsed time comes from a separate clock, so a stopped timer does not shift the
 * phase.
 */
#include "app/core/ui/widgets/shown_ticker.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

ShownTicker::ShownTicker(QWidget *widget, std::chrono::milliseconds frame, std::function<void()> tick)
    : QObject(widget), m_widget(widget), m_timer(new QTimer(this)), m_tick(std::move(tick))
{
    m_timer->setInterval(frame);
    connect(m_timer, &QTimer::timeout, this, [this] {
        ++m_ticks;
        if (m_tick)
            m_tick();
    });
    m_widget->installEventFilter(this);
    // A widget already visible sends no show event to set this.
    m_shown = m_widget->isVisible();
}

void ShownTicker::setRunning(bool running)
{
    if (running && !m_running)
        m_clock.start();
    if (!running)
        m_held = false;
    m_running = running;
    follow();
}

bool ShownTicker::isTicking() const
{
    return m_running && m_shown;
}

void ShownTicker::setHeld(bool held)
{
    m_held = held && m_running && m_shown;
    follow();
}

qint64 ShownTicker::elapsedMs() const
{
    return m_running && m_clock.isValid() ? m_clock.elapsed() : 0;
}

bool ShownTicker::eventFilter(QObject *watched, QEvent *event)
{
    // A window hidden or minimised sends its widgets hide events, and show
    // events when it comes back.
    if (watched == m_widget && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        m_shown = event->type() == QEvent::Show;
        if (!m_shown)
            m_held = false;
        follow();
    }
    return QObject::eventFilter(watched, event);
}

void ShownTicker::follow()
{
    const bool tick = m_running && m_shown && !m_held;
    // Starting an active QTimer again would restart its interval and put off the next tick.
    if (tick && !m_timer->isActive())
        m_timer->start();
    else if (!tick)
        m_timer->stop();
}
