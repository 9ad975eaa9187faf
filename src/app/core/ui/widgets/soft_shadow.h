#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// A box shadow as the kit's Parts give it: a colour (its alpha is the
// shadow's strength at the box's edge), an offset, a blur and a spread.
struct SoftShadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;
    qreal spread = 0;

    // The room the shadow needs round `box` on each side.
    qreal reach() const;
    // Paints the shadow of a rounded `box` (corner `radius`): the blur as
    // rings whose alpha falls off outwards.
    void paint(QPainter &painter, const QRectF &box, qreal radius) const;
};
