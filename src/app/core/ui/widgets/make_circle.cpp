#include "app/core/ui/widgets/make_circle.h"

#include <QPainter>

#include <cmath>

void MakeCircle::paint(QPainter &painter, const QRectF &square) const
{
    if (sweepFraction <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgba(0xFF888888), strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(square.center().x() - diameter / 2, square.center().y() - diameter / 2, diameter, diameter);
    // Qt counts angles counter-clockwise in sixteenths of a degree: the arc
    // starts at 180 degrees and a negative span runs clockwise on screen.
    const int span = -int(std::lround(sweepFraction * 360.0 * 16.0));
    painter.drawArc(circle, 180 * 16, span);
    painter.restore();
}
