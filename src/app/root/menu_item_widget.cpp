/*
 * Paints a single top-level drawer entry with icon and title, and runs its callback on a left
 * click. Hovering only switches a flag and repaints, so the background changes at once, without
 * easing.
 */
#include "app/root/menu_item_widget.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "app/utils/design_system/app_design.h"

#include <QMouseEvent>
#include <QPainter>

MenuItemWidget::MenuItemWidget(QString title, QString icon, std::function<void()> onTap, bool selected,
                               QWidget *parent)
    : KitWidget(parent), m_title(std::move(title)), m_icon(std::move(icon)), m_onTap(std::move(onTap)),
      m_selected(selected)
{
    // The same name prefix and "current" property as the rows inside the groups, so all entries
    // can be looked up in one way.
    setObjectName(QStringLiteral("drawerEntry:") + m_title);
    setProperty("current", m_selected);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(70);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MenuItemWidget::sizeHint() const { return {200, 70}; }

void MenuItemWidget::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const bool wide = tier() == WidthTier::wide;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered)
        p.fillRect(rect(), d.hover);
    const QColor color = m_selected ? d.primary : d.text;
    const int iconSize = wide ? 30 : 20;
    const QRect inner = rect().adjusted(16, 5, -16, -5);
    SvgIcon::paint(&p, QRectF(inner.left(), inner.center().y() - iconSize / 2.0, iconSize, iconSize), m_icon, color);
    const TextStyle style = wide ? d.h4(color, 900) : d.p1(color, 900);
    p.setFont(style.font(font()));
    p.setPen(color);
    // Below the wide tier the title starts at 16 + 20 + 12 = 48 pixels, in line with the titles of
    // the top-level groups.
    p.drawText(inner.adjusted(iconSize + 12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    if (m_selected)
        p.fillRect(QRect(0, height() - 2, width(), 2), d.primary);
}

void MenuItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the entry does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void MenuItemWidget::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void MenuItemWidget::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}
