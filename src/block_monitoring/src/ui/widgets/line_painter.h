#pragma once

#include "app/utils/design_system/width_tier.h"

#include <QColor>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRectF>

#include <array>

class QPainter;
class QWidget;

// Draws the diagram's four power lines around the diagram's origin (the top
// centre of its column): the mains line, the output stub, the inverter line
// and the charging stub. A line that carries power is swept by a gradient
// that turns with the sweep's value; the others are grey.
class LinePainter
{
public:
    // `t` is the sweep's value, 0 to 1.
    LinePainter(qreal t, const QWidget *context, bool onBattery, bool loading, QColor lineColor);

    // `painter` has its origin at the diagram's origin. With an `area`
    // (around the origin) only the lines that reach it are drawn.
    void paint(QPainter &painter, const QRectF &area = {}) const;

    // The four polylines of a width class, in drawing order.
    static const std::array<QPolygonF, 4> &polylines(WidthTier tier);
    static qreal strokeWidth(WidthTier tier);
    // Whether line `index` (0 to 3) carries power.
    static bool isAnimated(int index, bool onBattery, bool loading);
    // The sweep at animation value `t` (0 to 1) for the line colour `color`.
    static QLinearGradient sweep(const QColor &color, qreal t);
    // `color` with red, green and blue halved, its opacity kept.
    static QColor halved(const QColor &color);
    // Whether the sweep at value `t` gives any point of `area` (around the
    // origin) another colour than the line colour: past either end of the
    // gradient a swept line shows its plain colour, so only a band across
    // the gradient's axis changes from one value to the next.
    static bool sweepTouches(const QRectF &area, qreal t);
    // What the lines cover, strokes included, around the origin.
    static QRectF bounds(WidthTier tier);

private:
    qreal m_t;
    const QWidget *m_context;
    bool m_onBattery;
    bool m_loading;
    QColor m_lineColor;
};
