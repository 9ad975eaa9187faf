/*
 * Paints one status row as an icon, a label with a colon and a value, with icon and value in the
 * grade's colour and the label in the text colour. The rectangles form a chain, each measured from
 * the right edge of the one before, and sizeHint() adds up the same widths. A change to the
 * spacing or the fonts must therefore reach both.
 */
#include "block_monitoring/src/ui/widgets/status_widget.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "block_monitoring/src/ui/widgets/block_monitoring_assets.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kIconGap = 8;
} // namespace

StatusWidget::StatusWidget(BlockMonitoringStatusListModel model, QWidget *parent)
    : KitWidget(parent), m_model(std::move(model))
{
    BlockMonitoringAssets::init();
    setObjectName(QStringLiteral("StatusWidget"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Read after the resources are registered and before rebuild(), whose minimum width depends on
    // it.
    m_naturalIconSize = SvgIcon::naturalSize(m_model.iconPath);
    rebuild();
}

void StatusWidget::setModel(BlockMonitoringStatusListModel model)
{
    if (model == m_model)
        return;
    if (model.iconPath != m_model.iconPath)
        m_naturalIconSize = SvgIcon::naturalSize(model.iconPath);
    // Other text has another width, so the minimum width is worked out again; when both texts stay
    // the same, a repaint is enough.
    const bool resize = model.valueText() != m_model.valueText() || model.label != m_model.label;
    m_model = std::move(model);
    if (resize)
        rebuild();
    else
        update();
}

QColor StatusWidget::gradeColor() const
{
    const AppDesign &d = design();
    switch (m_model.severity) {
    case Severity::alert:
        return d.alert;
    case Severity::danger:
        return d.danger;
    case Severity::none:
        break;
    }
    return d.primary;
}

QFont StatusWidget::labelFont() const
{
    const AppDesign &d = design();
    return byTier(tier(), d.p2(), d.p1(), d.h4()).withWeight(900).font(font());
}

QFont StatusWidget::valueFont() const
{
    const AppDesign &d = design();
    return byTier(tier(), d.p2(), d.p1(), d.h4()).font(font());
}

QString StatusWidget::labelText() const
{
    // Measuring and drawing both take the text from here, so the colon is counted in the width.
    return m_model.label + QLatin1Char(':');
}

qreal StatusWidget::iconHeight() const
{
    return tier() == WidthTier::wide ? 30 : 25;
}

QSizeF StatusWidget::iconSize() const
{
    const qreal height = iconHeight();
    const QSizeF natural = m_naturalIconSize;
    // Without a natural height the icon is taken as square, which avoids a division by zero.
    return {natural.height() > 0 ? height * natural.width() / natural.height() : height, height};
}

QRectF StatusWidget::iconRect() const
{
    const QSizeF icon = iconSize();
    // Rounded to a whole pixel: an icon 25 high in a row of 28 starts at 2, not 1.5.
    return {0, std::round((height() - icon.height()) / 2), icon.width(), icon.height()};
}

QRectF StatusWidget::labelRect() const
{
    const qreal left = iconRect().right() + kIconGap;
    return {left, 0, QFontMetricsF(labelFont()).horizontalAdvance(labelText()), qreal(height())};
}

QRectF StatusWidget::valueRect() const
{
    const QFontMetricsF value(valueFont());
    // The space is measured in the value's font, as in sizeHint(). With an icon 25 wide, a label
    // of 60 and a space of 4, the label starts at 33 and the value at 97.
    const qreal left = labelRect().right() + value.horizontalAdvance(QLatin1Char(' '));
    return {left, 0, value.horizontalAdvance(m_model.valueText()), qreal(height())};
}

QSize StatusWidget::sizeHint() const
{
    const QFontMetricsF label(labelFont());
    const QFontMetricsF value(valueFont());
    const qreal width = iconSize().width() + kIconGap + label.horizontalAdvance(labelText())
                        + value.horizontalAdvance(QLatin1Char(' ')) + value.horizontalAdvance(m_model.valueText());
    const qreal height = std::max({iconHeight(), label.height(), value.height()});
    // Rounded up, so that a fraction of a pixel does not cut off the end of the value.
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void StatusWidget::rebuild()
{
    // The row may grow wider than its content, which stays at the left, but its height is fixed.
    setMinimumWidth(sizeHint().width());
    setFixedHeight(sizeHint().height());
    KitWidget::rebuild();
}

void StatusWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grade = gradeColor();
    SvgIcon::paint(&p, iconRect(), m_model.iconPath, grade);

    p.setFont(labelFont());
    p.setPen(design().text);
    p.drawText(labelRect(), Qt::AlignLeft | Qt::AlignVCenter, labelText());

    p.setFont(valueFont());
    p.setPen(grade);
    p.drawText(valueRect(), Qt::AlignLeft | Qt::AlignVCenter, m_model.valueText());
}
