/*
 * Draws an icon with an optional label and runs onPressed on a click or a key. The mouse, hover
 * and focus handlers record state and ask for a repaint, and paintEvent() turns that state into
 * layers. The size hint, contentRect() and the painting each work out the metrics from iconSize()
 * and labelStyle(), so a change to one must be carried to the others.
 */
#include "app/core/ui/table/header_button.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

HeaderButton::HeaderButton(Props props, QWidget *parent) : KitWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setProps(std::move(props));
}

void HeaderButton::setProps(Props props)
{
    m_props = std::move(props);
    setAccessibleName(m_props.label);
    // With the label hidden, the tooltip is what still names the button on screen.
    setToolTip(m_props.showLabel ? QString() : m_props.label);
    rebuild();
}

int HeaderButton::iconSize() const { return tier() == WidthTier::wide ? 30 : 20; }

TextStyle HeaderButton::labelStyle() const
{
    const AppDesign &d = design();
    return byTier(tier(), d.p1(Qt::white, 900), d.h4(Qt::white, 900), d.h3(Qt::white, 900));
}

// Without a label and with the default insets, the wide tier gives 0 + 30 + 16 = 46 px by 30 + 8 =
// 38 px. With one, the 16 px gap and the text width are added, and the taller of icon and text
// counts.
QSize HeaderButton::sizeHint() const
{
    qreal w = m_props.leftInset + iconSize() + m_props.rightInset;
    qreal h = iconSize();
    if (m_props.showLabel) {
        const QFontMetricsF fm(labelStyle().font(font()));
        w += 16 + fm.horizontalAdvance(m_props.label);
        h = qMax(h, fm.height());
    }
    return {qCeil(w), qCeil(h) + 8};
}

QRect HeaderButton::contentRect() const
{
    qreal h = iconSize();
    if (m_props.showLabel)
        h = qMax(h, QFontMetricsF(labelStyle().font(font())).height());
    // In a bar 56 px high with content 30 px high, the top is (56 - 30) / 2 = 13.
    const int content = qCeil(h);
    return {0, (height() - content) / 2, width(), content};
}

// Layers go from back to front: hover tint, press splash, icon, label, focus mark. Both fills
// cover the whole button, so they must come before the icon.
void HeaderButton::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered && m_props.primaryHover) {
        QColor hover = d.primary;
        hover.setAlphaF(0.1);
        p.fillRect(rect(), hover);
    }
    if (m_pressed) {
        QColor splash = m_props.primaryHover ? d.iconBackground : QColor(255, 255, 255, 40);
        if (m_props.primaryHover)
            splash.setAlphaF(0.5);
        p.fillRect(rect(), splash);
    }
    const int size = iconSize();
    qreal x = m_props.leftInset;
    SvgIcon::paint(&p, QRectF(x, (height() - size) / 2.0, size, size), m_props.icon, Qt::white);
    x += size;
    if (m_props.showLabel) {
        x += 16;
        p.setFont(labelStyle().font(font()));
        p.setPen(Qt::white);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_props.label);
    }
    if (m_focus.showsMark(this)) {
        p.setPen(QPen(QColor(255, 255, 255, 128), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A 1 px outline reaches one pixel past the rectangle's width and height, hence -2 on the
        // far sides to leave a 1 px margin all round.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void HeaderButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

// A click counts when the left button went down here and comes up inside; released outside, it
// just clears the splash. State is reset before the callback runs.
void HeaderButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && m_props.onPressed)
        m_props.onPressed();
}

// Without a callback, Space and Enter go to the base class like other keys.
void HeaderButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && m_props.onPressed) {
        m_props.onPressed();
        return;
    }
    KitWidget::keyPressEvent(event);
}

void HeaderButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void HeaderButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    // Leaving also drops a press in progress, so a later release does nothing.
    m_pressed = false;
    update();
}

void HeaderButton::focusInEvent(QFocusEvent *event)
{
    // The reason must reach m_focus before the repaint, because paintEvent() asks it whether to
    // draw the mark.
    m_focus.focusIn(event->reason());
    KitWidget::focusInEvent(event);
    update();
}

void HeaderButton::focusOutEvent(QFocusEvent *event)
{
    m_focus.focusOut(event->reason());
    KitWidget::focusOutEvent(event);
    update();
}
