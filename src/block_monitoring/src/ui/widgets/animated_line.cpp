#include "block_monitoring/src/ui/widgets/animated_line.h"

#include "block_monitoring/src/ui/widgets/line_painter.h"

#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>

AnimatedLine::AnimatedLine(Props props, QWidget *parent)
    : KitWidget(parent), m_props(props), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("AnimatedLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(2000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, &AnimatedLine::repaintLines);
}

void AnimatedLine::setProps(Props props)
{
    if (props.onBattery == m_props.onBattery && props.loading == m_props.loading)
        return;
    m_props = props;
    update(LinePainter::bounds(tier()).translated(m_origin).toAlignedRect());
}

void AnimatedLine::setOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    update();
}

QColor AnimatedLine::lineColor() const
{
    return m_props.loading ? design().divider : design().primary;
}

bool AnimatedLine::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AnimatedLine::repaintLines()
{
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
    update(region);
}

void AnimatedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(m_origin);
    LinePainter(m_animation, this, m_props.onBattery, m_props.loading, lineColor()).paint(painter);
}

void AnimatedLine::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void AnimatedLine::hideEvent(QHideEvent *event)
{
    m_animation->stop();
    KitWidget::hideEvent(event);
}
