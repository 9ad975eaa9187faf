/*
 * Paints a dropdown's header and registers it as the target of the shared OverlayLink. The open
 * state comes in through setProps() and just changes colours and arrow; a left click calls onTap
 * and leaves the rest to the owner.
 */
#include "app/core/ui/controls/overlay_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QMouseEvent>
#include <QPainter>

OverlayCore::OverlayCore(Props props, QWidget *parent) : KitWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setProps(std::move(props));
}

void OverlayCore::setProps(Props props)
{
    // The old link is cleared only if it still points here, so a header that has since taken it
    // over keeps it.
    if (m_props.link && m_props.link != props.link && m_props.link->target() == this)
        m_props.link->setTarget(nullptr);
    m_props = std::move(props);
    if (m_props.link)
        m_props.link->setTarget(this);
    // Comes after setTarget(), so the link is already watching when a new width resizes the
    // header.
    setFixedSize(sizeHint());
    update();
}

QSize OverlayCore::sizeHint() const { return {m_props.width, 40}; }

void OverlayCore::paintEvent(QPaintEvent *)
{
    const AppTheme::ColorScheme &c = theme().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), c.secondary);
    const QColor edge = m_props.isOpen ? c.primary : c.secondaryContainer;
    p.fillRect(QRect(0, height() - 1, width(), 1), edge);
    TextStyle label = theme().text.headlineSmall.withSize(14).withColor(c.secondaryContainer);
    p.setFont(label.font(font()));
    p.setPen(label.color);
    // At a width of 200 the arrow spans 170 to 192 and the text ends at 166, which leaves 4 px
    // between them. The last pixel row belongs to the edge line.
    p.drawText(rect().adjusted(8, 0, -34, -1), Qt::AlignLeft | Qt::AlignVCenter, m_props.label);
    const QRectF arrow(width() - 8 - 22, (height() - 22) / 2.0, 22, 22);
    SvgIcon::paint(&p, arrow,
        m_props.isOpen ? QStringLiteral("assets/icons/arrow_up.svg") : QStringLiteral("assets/icons/arrow_down.svg"),
        m_props.isOpen ? c.primary : c.secondaryContainer);
}

void OverlayCore::mousePressEvent(QMouseEvent *event) { event->setAccepted(event->button() == Qt::LeftButton); }

void OverlayCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_props.onTap) {
        // The copy outlives a setProps() made from within the callback.
        auto onTap = m_props.onTap;
        onTap();
    }
}
