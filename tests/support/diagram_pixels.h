#pragma once

// Pixel checks of the block diagram's power lines. Header-only: only GUI
// test folders include it.

#include "app/utils/design_system/width_tier.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRect>

#include <cmath>
#include <functional>

namespace DiagramPixels {

// Whether `pixel` is `color` or a shade of it between `color` and `color`
// with its channels halved: what the sweep draws.
inline bool isSweepOf(const QColor &pixel, const QColor &color)
{
    const int strongest = std::max({color.red(), color.green(), color.blue()});
    if (strongest == 0)
        return pixel == color;
    const int channel = strongest == color.red() ? pixel.red() : strongest == color.green() ? pixel.green() : pixel.blue();
    const qreal k = qreal(channel) / strongest;
    if (k < 0.48 || k > 1.01)
        return false;
    auto near = [k](int got, int full) { return std::abs(got - k * full) <= 3; };
    return near(pixel.red(), color.red()) && near(pixel.green(), color.green()) && near(pixel.blue(), color.blue());
}

inline bool sameColor(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 6;
}

// Points along the middle of `line` (drawn around `origin`), 6 px apart and
// at least 8 px from its corners and ends, skipping those `covered` says lie
// under something else.
inline QList<QPoint> samplesOf(const QPolygonF &line, QPointF origin,
                               const std::function<bool(QPoint)> &covered = {})
{
    QList<QPoint> points;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QLineF segment(line[i] + origin, line[i + 1] + origin);
        const qreal length = segment.length();
        for (qreal at = 8; at <= length - 8; at += 6) {
            const QPointF p = segment.pointAt(at / length);
            const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
            if (!covered || !covered(pixel))
                points << pixel;
        }
    }
    return points;
}

// How many of `points` of `image` satisfy `test`.
inline int countWhere(const QImage &image, const QList<QPoint> &points, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (const QPoint &p : points)
        count += test(image.pixelColor(p)) ? 1 : 0;
    return count;
}

} // namespace DiagramPixels
