/*
 * Draws one block in two layers: a cached picture of the label, the tile and, unless loading, the
 * drawing, with the moving placeholder painted over it while loading. The label, the drawing's
 * proportions and the width class give sizeHint(), which rebuild() fixes as the widget's size;
 * tile and drawing are then placed within it. Whatever alters the look must null m_still before
 * the repaint, or the old picture is copied again.
 */
#include "block_monitoring/src/ui/widgets/icon_widget.h"

#include "app/core/ui/status_widgets/status_icon_sweep.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "block_monitoring/src/ui/widgets/block_monitoring_assets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal kLabelGap = 8;

QColor gradeColor(const AppDesign &design, Severity severity)
{
    switch (severity) {
    case Severity::alert:
        return design.alert;
    case Severity::danger:
        return design.danger;
    case Severity::none:
        break;
    }
    return design.primary;
}
} // namespace

IconWidget::IconWidget(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_sweep(new StatusIconSweep(this))
{
    // The resources must be registered before naturalSize reads the drawing, and that size must be
    // known before rebuild() works out the widget's size.
    BlockMonitoringAssets::init();
    setObjectName(QStringLiteral("IconWidget"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_naturalIconSize = SvgIcon::naturalSize(m_props.icon);
    rebuild();
}

void IconWidget::setProps(Props props)
{
    if (props == m_props)
        return;
    // Label and drawing decide the size; activity, grade and loading alter the look alone, so a
    // repaint is enough for them.
    const bool resize = props.label != m_props.label || props.icon != m_props.icon;
    if (props.icon != m_props.icon)
        m_naturalIconSize = SvgIcon::naturalSize(props.icon);
    m_props = std::move(props);
    m_still = QPixmap();
    updateSweep();
    if (resize)
        rebuild();
    else
        update();
}

IconWidget::Metrics IconWidget::metrics() const
{
    return byTier<Metrics>(tier(), {74, 4, 80}, {98, 10, 104}, {162, 16, 168});
}

QFont IconWidget::labelFont() const
{
    const AppDesign &d = design();
    return byTier(tier(), d.p2(), d.p1(), d.h3()).withWeight(900).font(font());
}

// The width class fixes the height and the width follows the drawing's proportions: at height 80 a
// natural 60 by 40 becomes 120 by 80. A drawing without a natural height is taken as square, which
// also avoids a division by zero.
QSizeF IconWidget::iconSize() const
{
    const qreal height = metrics().iconHeight;
    const QSizeF natural = m_naturalIconSize;
    return {natural.height() > 0 ? height * natural.width() / natural.height() : height, height};
}

qreal IconWidget::labelHeight() const
{
    return QFontMetricsF(labelFont()).height();
}

QSize IconWidget::sizeHint() const
{
    const Metrics m = metrics();
    const QSizeF icon = iconSize();
    const qreal labelWidth = QFontMetricsF(labelFont()).horizontalAdvance(m_props.label);
    const qreal width = std::max({labelWidth, icon.width(), m.tile});
    const qreal height = labelHeight() + kLabelGap + std::max(icon.height(), m.tile);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QRectF IconWidget::tileRect() const
{
    const Metrics m = metrics();
    // The drawing can be taller than the tile, so the tile is centred in the taller of the two:
    // tile 74 and drawing 80 put it 3 below the gap.
    const qreal box = std::max(iconSize().height(), m.tile);
    const qreal top = labelHeight() + kLabelGap + (box - m.tile) / 2;
    return {std::round((width() - m.tile) / 2), std::round(top), m.tile, m.tile};
}

QColor IconWidget::labelColor() const
{
    const AppDesign &d = design();
    if (m_props.loading)
        return d.divider;
    return m_props.active ? d.text : d.disabled;
}

// A grade wins over activity, even Severity::none, which gives an inactive block the primary
// colour too.
QColor IconWidget::tileColor() const
{
    const AppDesign &d = design();
    if (m_props.severity)
        return gradeColor(d, *m_props.severity);
    return m_props.active ? d.primary : d.iconBackground;
}

QColor IconWidget::iconTint() const
{
    const AppDesign &d = design();
    if (m_props.loading)
        return {};
    if (m_props.severity) {
        switch (*m_props.severity) {
        case Severity::alert:
            return QColor::fromRgba(0xFF452D03);
        case Severity::danger:
            return d.dangerDark;
        case Severity::none:
            return QColor::fromRgba(0xFF045035);
        }
    }
    return m_props.active ? d.primaryDark : d.disabled;
}

bool IconWidget::isSweeping() const
{
    return m_sweep->isRunning();
}

void IconWidget::updateSweep()
{
    // The placeholder sweeps only while it is on screen.
    m_sweep->setRunning(m_props.loading && isVisible());
}

QRegion IconWidget::opaqueRegion() const
{
    if (tileColor().alpha() < 255)
        return {};
    const QRect tile = tileRect().toAlignedRect();
    // A pixel in from the antialiased edge, the corners' radius in from the
    // round corners.
    const int r = int(std::ceil(metrics().radius)) + 1;
    // Two overlapping bands form a cross without the corners: radius 4 gives r = 5, so a 74 tile
    // yields 64 by 72 and 72 by 64.
    return QRegion(tile.adjusted(r, 1, -r, -1)) + QRegion(tile.adjusted(1, r, -1, -r));
}

void IconWidget::rebuild()
{
    // An unchanged size brings no resize event, so the picture is dropped here too, for a new
    // design or font.
    m_still = QPixmap();
    setFixedSize(sizeHint());
    KitWidget::rebuild();
}

void IconWidget::resizeEvent(QResizeEvent *event)
{
    m_still = QPixmap();
    KitWidget::resizeEvent(event);
}

void IconWidget::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // Qt marks the widget visible before this event, so a loading state set while hidden starts
    // its sweep here.
    updateSweep();
}

void IconWidget::hideEvent(QHideEvent *event)
{
    m_sweep->setRunning(false);
    KitWidget::hideEvent(event);
}

QRectF IconWidget::iconRect() const
{
    const QRectF tile = tileRect();
    const QSizeF icon = iconSize();
    // On whole pixels, so the drawing stays sharp.
    return {std::round(tile.center().x() - icon.width() / 2), std::round(tile.center().y() - icon.height() / 2),
            icon.width(), icon.height()};
}

void IconWidget::paintStill(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(labelFont());
    p.setPen(labelColor());
    p.drawText(QRectF(0, 0, width(), labelHeight()), Qt::AlignHCenter | Qt::AlignVCenter, m_props.label);

    const QRectF tile = tileRect();
    const qreal radius = metrics().radius;
    QPainterPath path;
    path.addRoundedRect(tile, radius, radius);
    p.fillPath(path, tileColor());

    if (!m_props.loading)
        SvgIcon::paint(&p, iconRect(), m_props.icon, iconTint());
}

void IconWidget::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // A screen with another scale also needs a new picture. At ratio 1.5 an 80 by 110 widget gets
    // 120 by 165 pixels, while paintStill keeps drawing in widget coordinates.
    if (m_still.isNull() || m_still.devicePixelRatio() != ratio) {
        m_still = QPixmap((QSizeF(size()) * ratio).toSize());
        m_still.setDevicePixelRatio(ratio);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        paintStill(still);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_still);
    if (m_props.loading) {
        p.setRenderHint(QPainter::Antialiasing);
        m_sweep->paint(&p, iconRect(), m_props.icon);
    }
}
