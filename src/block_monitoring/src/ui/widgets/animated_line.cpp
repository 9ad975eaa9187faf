#include "block_monitoring/src/ui/widgets/animated_line.h"

#include "block_monitoring/src/ui/widgets/line_painter.h"
#include "block_monitoring/src/ui/widgets/sweep_timeline.h"

#include <QPainter>

AnimatedLine::AnimatedLine(Props props, QWidget *parent)
    : KitWidget(parent), m_props(props), m_timeline(new SweepTimeline(this))
{
    setObjectName(QStringLiteral("AnimatedLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_timeline, &SweepTimeline::frame, this, &AnimatedLine::repaintLines);
}

void AnimatedLine::setProps(Props props)
{
    if (props.onBattery == m_props.onBattery && props.loading == m_props.loading)
        return;
    m_props = props;
    m_frameRegion.reset();
    update(LinePainter::bounds(tier()).translated(m_origin).toAlignedRect());
}

void AnimatedLine::setOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    m_frameRegion.reset();
    update();
}

void AnimatedLine::setCovered(const QRegion &covered)
{
    if (covered == m_covered)
        return;
    m_covered = covered;
    m_frameRegion.reset();
}

QColor AnimatedLine::lineColor() const
{
    return m_props.loading ? design().divider : design().primary;
}

bool AnimatedLine::isRunning() const
{
    return m_timeline->isRunning();
}

QRegion AnimatedLine::frameRegion() const
{
    if (m_frameRegion)
        return *m_frameRegion;
    // Only the strips under the swept lines: the grey ones and the rest of
    // the diagram stay as they are.
    const WidthTier t = tier();
    const qreal half = LinePainter::strokeWidth(t) / 2 + 1;
    const auto &lines = LinePainter::polylines(t);
    QRegion region;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (!LinePainter::isAnimated(i, m_props.onBattery, m_props.loading))
            continue;
        const QPolygonF &line = lines[i];
        for (int j = 0; j + 1 < line.size(); ++j) {
            const QRectF strip = QRectF(line[j], line[j + 1]).normalized().adjusted(-half, -half, half, half);
            region += strip.translated(m_origin).toAlignedRect();
        }
    }
    m_frameRegion = region - m_covered;
    return *m_frameRegion;
}

void AnimatedLine::repaintLines()
{
    update(frameRegion());
}

void AnimatedLine::rebuild()
{
    m_frameRegion.reset();
    KitWidget::rebuild();
}

void AnimatedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(m_origin);
    LinePainter(m_timeline->currentValue(), this, m_props.onBattery, m_props.loading, lineColor()).paint(painter);
}

void AnimatedLine::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    m_timeline->start();
}

void AnimatedLine::hideEvent(QHideEvent *event)
{
    m_timeline->stop();
    KitWidget::hideEvent(event);
}
