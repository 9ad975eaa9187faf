#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The soft shadow under a card: a stack of widening rounded rectangles whose
// opacities add up to the shadow's colour. `spread` grows the shape, `blur`
// softens its edge.
inline void paintCardShadow(QPainter &painter, const QRectF &card, qreal radius, const QColor &color, qreal spread,
                            qreal blur, QPointF offset)
{
    const int steps = qMax(1, qRound(blur));
    const QRectF base = card.translated(offset).adjusted(-spread, -spread, spread, spread);
    QColor layer = color;
    layer.setAlphaF(color.alphaF() / steps);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < steps; ++i) {
        const qreal grow = blur * (i + 1) / steps - blur / 2;
        QPainterPath path;
        path.addRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + spread + grow, radius + spread + grow);
        painter.fillPath(path, layer);
    }
    painter.restore();
}
