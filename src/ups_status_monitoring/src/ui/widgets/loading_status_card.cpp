/*
 * Paints a placeholder with the same outer size, surface and resting shadow as the real card, so
 * one can take the other's place without the layout moving. rebuild() fixes the size from the
 * tier's metrics plus the shadow margins, and paintEvent() works inward from cardRect().
 */
#include "ups_status_monitoring/src/ui/widgets/loading_status_card.h"

#include "app/core/ui/widgets/loading_sweep.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_metrics.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_shadow.h"

#include <QPainter>

LoadingStatusCard::LoadingStatusCard(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("LoadingStatusCard"));
    // No pointer is kept, since this widget has no other state in which the sweep would have to
    // stop.
    new LoadingSweepTicker(this);
    rebuild();
}

QRect LoadingStatusCard::cardRect() const { return rect().marginsRemoved(StatusCardMetrics::shadowMargins()); }

void LoadingStatusCard::rebuild()
{
    const QSize card = StatusCardMetrics::of(tier()).card;
    const QMargins m = StatusCardMetrics::shadowMargins();
    // A narrow card of 240 by 120 gives a widget of 256 by 136, with cardRect() starting at (8,
    // 6).
    setFixedSize(card.width() + m.left() + m.right(), card.height() + m.top() + m.bottom());
    KitWidget::rebuild();
}

void LoadingStatusCard::paintEvent(QPaintEvent *)
{
    const StatusCardMetrics metrics = StatusCardMetrics::of(tier());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardRect());
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(0.18);
    paintCardShadow(p, card, StatusCardMetrics::radius, shadow, 3, 4, QPointF(0, 3));
    QPainterPath surface;
    surface.addRoundedRect(card, StatusCardMetrics::radius, StatusCardMetrics::radius);
    p.fillPath(surface, design().surface);

    const qreal r = metrics.iconRadius;
    const QPointF centre(card.right() - StatusCardMetrics::padding - r, card.center().y());
    LoadingSweep::paintCircle(p, centre, r);

    const qreal left = card.left() + StatusCardMetrics::padding;
    const qreal gap = 8;
    const qreal block = metrics.valueBar.height() + gap + metrics.labelBar.height();
    // Both bars are centred as one block: narrow bars of 34 and 19 with the gap of 8 make 61, so
    // the block starts 30.5 above the card's centre.
    const qreal top = card.center().y() - block / 2;
    LoadingSweep::paintRoundedRect(p, QRectF(QPointF(left, top), QSizeF(metrics.valueBar)), 6);
    LoadingSweep::paintRoundedRect(
        p, QRectF(QPointF(left, top + metrics.valueBar.height() + gap), QSizeF(metrics.labelBar)), 6);
}
