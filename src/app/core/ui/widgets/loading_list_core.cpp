/*
 * Draws each frame from elapsed time alone: the timer only requests repaints, and paintEvent reads
 * m_clock and passes the value to turnAt and sweepAt. A late tick therefore skips ahead instead of
 * slowing the motion. The show event restarts the clock and the timer, and the hide event stops
 * the timer.
 */
#include "app/core/ui/widgets/loading_list_core.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

LoadingListCore::LoadingListCore(QWidget *parent) : KitWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("LoadingListCore"));
    setFixedSize(side, side);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Gives paintEvent a valid clock even if the widget is rendered before its first show event.
    m_clock.start();
}

bool LoadingListCore::isAnimating() const { return m_timer->isActive(); }

double LoadingListCore::turnAt(qint64 elapsedMs)
{
    const double progress = double(elapsedMs % periodMs) / periodMs;
    return -std::numbers::pi + 2 * std::numbers::pi * progress;
}

double LoadingListCore::sweepAt(qint64 elapsedMs)
{
    // Forward to the end, then back, and so on.
    const qint64 phase = elapsedMs % (2 * periodMs);
    // At 1200 ms the phase is past 800, so progress is (1600 - 1200) / 800 = 0.5 and the sweep is
    // 0.45.
    const double progress = phase < periodMs ? double(phase) / periodMs : double(2 * periodMs - phase) / periodMs;
    return maxSweep * progress;
}

void LoadingListCore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), design().background);
    const qint64 elapsed = m_clock.elapsed();
    const QPointF centre = QRectF(rect()).center();
    // QPainter rotates about its origin, so the origin moves to the centre for the turn and back
    // again.
    p.translate(centre);
    p.rotate(turnAt(elapsed) * 180.0 / std::numbers::pi);
    p.translate(-centre);
    MakeCircle{.sweepFraction = sweepAt(elapsed)}.paint(p, QRectF(rect()));
}

void LoadingListCore::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // Both movements start together, from their beginning.
    m_clock.restart();
    m_timer->start();
}

void LoadingListCore::hideEvent(QHideEvent *event)
{
    KitWidget::hideEvent(event);
    m_timer->stop();
}
