/*
 * Fills shapes with a gradient whose position is computed from the steady clock at the moment of
 * painting. The ticker holds no animation state: it only calls for repaints, starting and stopping
 * its timer on the show and hide events it filters from its widget. LoadingSweepShape joins the
 * two, painting itself through paintRoundedRect and creating its own ticker.
 */
#include "app/core/ui/widgets/loading_sweep.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {
const QColor kBase = QColor::fromRgba(0xFF444444);
const QColor kHighlight = QColor::fromRgba(0xFF888888);
// About 30 frames a second: smooth enough for a slow grey band.
constexpr int kFrameMs = 33;

qreal phaseNow()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // The remainder is taken on integers, so a large clock value loses no precision; the result
    // runs from 0 to just under 1.
    return qreal(ms % LoadingSweep::periodMs) / LoadingSweep::periodMs;
}
} // namespace

void LoadingSweep::paint(QPainter &painter, const QPainterPath &shape, const QRectF &area)
{
    // The gradient spans the area once and slides from one area-width to the
    // left of it to one to the right, so the band crosses it fully.
    const qreal offset = (phaseNow() * 2.0 - 1.0) * area.width();
    // At phase 0 the offset is minus one width, at 0.5 (750 ms) it is 0 and the highlight lies on
    // the area's centre. The line runs from corner to corner, so the band is slanted.
    QLinearGradient gradient(area.topLeft() + QPointF(offset, 0), area.bottomRight() + QPointF(offset, 0));
    gradient.setColorAt(0.0, kBase);
    gradient.setColorAt(0.35, kBase);
    gradient.setColorAt(0.5, kHighlight);
    gradient.setColorAt(0.65, kBase);
    gradient.setColorAt(1.0, kBase);
    // Beyond its two ends the gradient continues in kBase, so the parts of the shape it has slid
    // away from are still filled.
    gradient.setSpread(QGradient::PadSpread);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, gradient);
    painter.restore();
}

void LoadingSweep::paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    paint(painter, path, rect);
}

void LoadingSweep::paintCircle(QPainter &painter, const QPointF &centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    paint(painter, path, path.boundingRect());
}

LoadingSweepTicker::LoadingSweepTicker(QWidget *widget) : QObject(widget), m_widget(widget), m_timer(new QTimer(this))
{
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, m_widget, qOverload<>(&QWidget::update));
    m_widget->installEventFilter(this);
    // A widget already on screen sends no show event now, so the timer has to be started here.
    if (m_widget->isVisible())
        m_timer->start();
}

bool LoadingSweepTicker::isRunning() const { return m_timer->isActive(); }

bool LoadingSweepTicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::Show)
            m_timer->start();
        else if (event->type() == QEvent::Hide)
            m_timer->stop();
    }
    // The event is only observed: the base class returns false, so the widget still receives it.
    return QObject::eventFilter(watched, event);
}

LoadingSweepShape::LoadingSweepShape(QSize size, qreal radius, QWidget *parent)
    : QWidget(parent), m_size(size), m_radius(radius)
{
    setFixedSize(m_size);
    // The ticker makes itself a child of this widget and is deleted with it, so no pointer is
    // kept.
    new LoadingSweepTicker(this);
}

void LoadingSweepShape::setShape(QSize size, qreal radius)
{
    m_size = size;
    m_radius = radius;
    setFixedSize(m_size);
    // A change of radius alone leaves the size as it was and would not cause a repaint.
    update();
}

void LoadingSweepShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    LoadingSweep::paintRoundedRect(painter, QRectF(rect()), m_radius);
}
