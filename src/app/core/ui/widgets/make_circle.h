#pragma once

#include <QRectF>

class QPainter;

// The list loader's arc: part of a 180-pixel circle, starting at its
// left-hand point and running clockwise, stroked 18 wide with round ends in
// 0xFF888888 (both themes).
struct MakeCircle {
    static constexpr qreal diameter = 180;
    static constexpr qreal strokeWidth = 18;

    // The arc's length as a fraction of a full circle.
    double sweepFraction = 0;

    // Paints the arc centred in `square`.
    void paint(QPainter &painter, const QRectF &square) const;
};
