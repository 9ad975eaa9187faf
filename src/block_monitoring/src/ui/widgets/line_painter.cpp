#include "block_monitoring/src/ui/widgets/line_painter.h"

#include "app/utils/design_system/design_system.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

QPolygonF polyline(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

// The sweep's box: left -10, top -10, right -200, bottom -200 (its right
// lies left of its left, so the gradient runs leftwards); the gradient runs
// from the middle of its left edge to the middle of its right edge, turned
// about its centre by -4.3 radians over a cycle.
constexpr qreal kBoxLeft = -10, kBoxTop = -10, kBoxRight = -200, kBoxBottom = -200;
constexpr QPointF kBoxCentre((kBoxLeft + kBoxRight) / 2, (kBoxTop + kBoxBottom) / 2);
constexpr qreal kTurn = -4.3;

// The gradient's axis at sweep value `t`: from the box's centre towards
// the gradient's start.
QPointF sweepAxis(qreal t)
{
    const qreal angle = kTurn * t;
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

LinePainter::LinePainter(qreal t, const QWidget *context, bool onBattery, bool loading, QColor lineColor)
    : m_t(t), m_context(context), m_onBattery(onBattery), m_loading(loading),
      m_lineColor(std::move(lineColor))
{
}

const std::array<QPolygonF, 4> &LinePainter::polylines(WidthTier tier)
{
    static const std::array<QPolygonF, 4> narrow{
        polyline({{160, 62}, {-225, 62}, {-160, 62}, {-160, 210}}),
        polyline({{160, 62}, {225, 62}}),
        polyline({{160, 66.1}, {160, 210}, {-50, 210}}),
        polyline({{-90, 210}, {-160, 210}}),
    };
    static const std::array<QPolygonF, 4> medium{
        polyline({{195, 80}, {-270, 80}, {-195, 80}, {-195, 280}}),
        polyline({{195, 80}, {270, 80}}),
        polyline({{195, 84}, {195, 280}, {-61, 280}}),
        polyline({{-110, 280}, {-195, 280}}),
    };
    static const std::array<QPolygonF, 4> wide{
        polyline({{380, 118}, {-490, 118}, {-384, 118}, {-384, 365.6}}),
        polyline({{380, 118}, {490, 118}}),
        polyline({{380, 124}, {380, 365.6}, {-115, 365.6}}),
        polyline({{-175, 365.6}, {-380, 365.6}}),
    };
    return byTier<const std::array<QPolygonF, 4> &>(tier, narrow, medium, wide);
}

qreal LinePainter::strokeWidth(WidthTier tier)
{
    return tier == WidthTier::wide ? 6 : 4;
}

bool LinePainter::isAnimated(int index, bool onBattery, bool loading)
{
    switch (index) {
    case 0:
    case 3:
        return !onBattery || loading;
    case 1:
        return true;
    case 2:
        return onBattery || loading;
    default:
        return false;
    }
}

QColor LinePainter::halved(const QColor &color)
{
    return QColor(color.red() / 2, color.green() / 2, color.blue() / 2, color.alpha());
}

QLinearGradient LinePainter::sweep(const QColor &color, qreal t)
{
    // Both ends lie half the box's width from its centre, on the turned axis.
    const QPointF axis = sweepAxis(t) * ((kBoxLeft - kBoxRight) / 2);
    QLinearGradient gradient(kBoxCentre + axis, kBoxCentre - axis);
    const QColor dim = halved(color);
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(0.5, dim);
    gradient.setColorAt(0.7, dim);
    // The last colour stands at 1.5 in the drawing; stops end at 1, where a
    // renderer that clamps them puts it.
    gradient.setColorAt(1.0, color);
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

bool LinePainter::sweepTouches(const QRectF &area, qreal t)
{
    // Along the axis the gradient spans half the box's width either side of
    // its centre; two pixels more for the colour table's steps and the
    // antialiased edges.
    const qreal reach = (kBoxLeft - kBoxRight) / 2 + 2;
    const QPointF axis = sweepAxis(t);
    qreal low = 0, high = 0;
    bool first = true;
    for (const QPointF &corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        const QPointF d = corner - kBoxCentre;
        const qreal along = d.x() * axis.x() + d.y() * axis.y();
        low = first ? along : std::min(low, along);
        high = first ? along : std::max(high, along);
        first = false;
    }
    return high >= -reach && low <= reach;
}

QRectF LinePainter::bounds(WidthTier tier)
{
    QRectF area;
    for (const QPolygonF &line : polylines(tier))
        area = area.united(line.boundingRect());
    // Square caps reach half a stroke past every end.
    const qreal half = strokeWidth(tier) / 2 + 1;
    return area.adjusted(-half, -half, half, half);
}

void LinePainter::paint(QPainter &painter, const QRectF &area) const
{
    const WidthTier tier = widthTierOf(m_context);
    const AppDesign &design = DesignSystem::of(m_context);
    const QLinearGradient gradient = sweep(m_lineColor, m_t);
    const auto &lines = polylines(tier);
    const qreal half = strokeWidth(tier) / 2 + 1;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (!area.isEmpty() && !lines[i].boundingRect().adjusted(-half, -half, half, half).intersects(area))
            continue;
        const QBrush brush = isAnimated(i, m_onBattery, m_loading) ? QBrush(gradient) : QBrush(design.disabled);
        // Turns past the limit (the mains line doubles back) are cut flat.
        QPen pen(brush, strokeWidth(tier), Qt::SolidLine, Qt::SquareCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(4);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(lines[i]);
    }
    painter.restore();
}
