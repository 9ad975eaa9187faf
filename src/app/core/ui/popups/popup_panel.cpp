/*
 * Paints a shadow by stacking faint rounded rectangles, widest first so it darkens inwards, then
 * lays the card on top.
 */
#include "app/core/ui/popups/popup_panel.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

namespace PopupPanel {

void paint(QPainter &painter, const QRect &bounds, const QColor &surface)
{
    constexpr qreal radius = 16;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(bounds);
    const QRectF card = area.adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    for (int i = shadowRoom; i > 0; --i) {
        QPainterPath ring;
        // Moved 2 px down, the ring for 6 would reach 8 px below the card, so it is cut at the
        // bounds.
        ring.addRoundedRect(card.adjusted(-i, -i + 2, i, i + 2).intersected(area), radius + i, radius + i);
        painter.fillPath(ring, QColor(0, 0, 0, 10));
    }
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, surface);
    painter.restore();
}

} // namespace PopupPanel
