/*
 * Lays out three placeholder shapes from left to right, each starting a gap after the one before
 * and centred on the widget's height, and paints them with the shared loading sweep. The width
 * class alone sets their sizes, and rebuild() applies the resulting height and minimum width.
 */
#include "block_monitoring/src/ui/widgets/status_loading_widget.h"

#include "app/core/ui/widgets/loading_sweep.h"

#include <QPainter>

namespace {
constexpr qreal kGap = 8;
constexpr qreal kBarRadius = 4;
} // namespace

StatusLoadingWidget::StatusLoadingWidget(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("StatusLoadingWidget"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new LoadingSweepTicker(this);
    rebuild();
}

QRectF StatusLoadingWidget::circleRect() const
{
    const qreal side = tier() == WidthTier::wide ? 30 : 25;
    return {0, (height() - side) / 2, side, side};
}

QRectF StatusLoadingWidget::barRect() const
{
    const QSizeF bar = byTier<QSizeF>(tier(), {101, 14}, {134, 19}, {167, 24});
    return {circleRect().right() + kGap, (height() - bar.height()) / 2, bar.width(), bar.height()};
}

QRectF StatusLoadingWidget::shortBarRect() const
{
    const QSizeF bar = byTier<QSizeF>(tier(), {33, 14}, {44, 19}, {53, 19});
    return {barRect().right() + kGap, (height() - bar.height()) / 2, bar.width(), bar.height()};
}

// Adds up the shapes without reading height(), which rebuild() sets from this result. In the first
// width class that is 25 + 8 + 101 + 8 + 33 = 175 wide and 25 high.
QSize StatusLoadingWidget::sizeHint() const
{
    const WidthTier t = tier();
    const qreal circle = t == WidthTier::wide ? 30 : 25;
    const qreal width = circle + kGap + byTier<qreal>(t, 101, 134, 167) + kGap + byTier<qreal>(t, 33, 44, 53);
    return {int(width), int(std::max(circle, byTier<qreal>(t, 14, 19, 24)))};
}

void StatusLoadingWidget::rebuild()
{
    // The height is fixed but the width is just a minimum: in a wider row the shapes stay at the
    // left.
    setFixedHeight(sizeHint().height());
    setMinimumWidth(sizeHint().width());
    KitWidget::rebuild();
}

void StatusLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF circle = circleRect();
    LoadingSweep::paintCircle(p, circle.center(), circle.width() / 2);
    LoadingSweep::paintRoundedRect(p, barRect(), kBarRadius);
    LoadingSweep::paintRoundedRect(p, shortBarRect(), kBarRadius);
}
