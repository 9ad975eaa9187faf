#include "app/core/ui/widgets/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

qreal SoftShadow::reach() const
{
    return spread + blur + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

void SoftShadow::paint(QPainter &painter, const QRectF &box, qreal radius) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = box.translated(offset).adjusted(-spread, -spread, spread, spread);
    const int rings = std::max(1, int(std::ceil(blur / 2.0)));
    // Layers from the widest in: each adds a share of the alpha, so the
    // full strength builds up at the box's edge and fades over `blur`.
    QColor layer = color;
    layer.setAlphaF(std::min(1.0f, color.alphaF() / float(rings)));
    for (int i = rings; i >= 1; --i) {
        const qreal grow = blur / 2.0 * i / rings;
        QPainterPath ring;
        ring.addRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        painter.fillPath(ring, layer);
    }
    painter.restore();
}
