/*
 * Paints a push button by hand and turns mouse and key input into one callback. metrics() gives
 * the sizes of the width tier, naturalSize() derives the button's size from them and the label,
 * and paintEvent() draws at that natural size, scaled to the space really given. The event
 * handlers keep the hover, press and focus state that painting reads, ask for a repaint, and call
 * onPressed for a click or an activating key.
 */
#include "app/core/ui/controls/button_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ButtonCore::ButtonCore(Props props, QWidget *parent) : KitWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setProps(std::move(props));
}

void ButtonCore::setProps(Props props)
{
    m_props = std::move(props);
    // Painting and input ask isEnabled() rather than the props, so a disabled parent also disables
    // the button.
    setEnabled(m_props.enabled);
    setAccessibleName(m_props.label);
    rebuild();
}

QColor ButtonCore::statusColor(const AppDesign &d, ButtonStatus status)
{
    switch (status) {
    case ButtonStatus::warning: return d.alert;
    case ButtonStatus::error: return d.danger;
    case ButtonStatus::none: break;
    }
    return d.primary;
}

QColor ButtonCore::hoverColor(const AppDesign &d, ButtonStatus status)
{
    switch (status) {
    case ButtonStatus::warning: return d.alertDark;
    case ButtonStatus::error: return d.dangerDark;
    case ButtonStatus::none: break;
    }
    return d.primaryDark;
}

// The label style is asked for without a colour, as paintEvent() picks the text colour by state.
// Only the left and right padding are used; vertically the icon and label are centred in the
// height.
ButtonCore::Metrics ButtonCore::metrics() const
{
    const AppDesign &d = design();
    switch (tier()) {
    case WidthTier::narrow: return {36, QMargins(16, 8, 16, 8), d.p2({}, 900), 15, 8};
    case WidthTier::medium: return {40, QMargins(16, 16, 16, 16), d.p1({}, 900), 20, 16};
    case WidthTier::wide: break;
    }
    return {50, QMargins(24, 2, 24, 2), d.p1({}, 900), 20, 16};
}

QSize ButtonCore::naturalSize() const
{
    const Metrics m = metrics();
    const QFontMetricsF fm(m.label.font(font()));
    qreal w = m.padding.left() + m.padding.right() + fm.horizontalAdvance(m_props.label);
    if (!m_props.icon.isEmpty())
        w += m.iconSize + m.iconGap;
    // Rounded up, so a fractional text width doesn't cut the label. A wide button with an icon and
    // an 80-pixel label is 48 + 80 + 20 + 16 = 164 pixels wide.
    return {qCeil(w), m.height};
}

QSize ButtonCore::sizeHint() const { return naturalSize(); }

void ButtonCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const Metrics m = metrics();
    const QSize natural = naturalSize();
    const QColor s = statusColor(d, m_props.status);
    const bool enabled = isEnabled();
    const bool filled = m_props.type == ButtonType::filled;

    QColor background = Qt::transparent;
    QColor foreground;
    QColor iconTint;
    if (filled) {
        background = !enabled ? d.disabled : (m_hovered ? hoverColor(d, m_props.status) : s);
        foreground = enabled ? QColor(Qt::white) : d.secondaryText;
        iconTint = Qt::white;
    } else {
        if (enabled && m_hovered) {
            background = d.divider;
            background.setAlphaF(0.1);
        }
        foreground = enabled ? s : d.disabled;
        iconTint = s;
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaled uniformly into the space given: down when smaller, up to an
    // imposed size, centred.
    const qreal scale = qMin(width() / qreal(natural.width()), height() / qreal(natural.height()));
    // A natural size of 100 x 50 in a space of 200 x 75 gives the scale min(2, 1.5) = 1.5: the
    // button is drawn 150 x 75 and moved 25 pixels right. After the scaling below, coordinates are
    // in natural size.
    p.translate((width() - natural.width() * scale) / 2, (height() - natural.height() * scale) / 2);
    p.scale(scale, scale);

    const QRectF box(0, 0, natural.width(), natural.height());
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    p.fillPath(shape, background);
    if (enabled && m_pressed) {
        QColor overlay = filled ? s : d.neutral1;
        overlay.setAlphaF(0.6);
        p.fillPath(shape, overlay);
    }
    if (!filled) {
        QPainterPath inner;
        // The 2-pixel line is centred 1 pixel inside the box, so its outer edge meets the filled
        // shape; the radius drops from 8 to 7 to match.
        inner.addRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
        p.setPen(QPen(enabled ? s : d.border, 2));
        p.drawPath(inner);
    }
    if (m_focus.showsMark(this) && enabled) {
        QColor focus = d.primary;
        focus.setAlphaF(0.5);
        p.setPen(QPen(focus, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), 6, 6);
    }

    qreal x = m.padding.left();
    if (!m_props.icon.isEmpty()) {
        const QRectF iconRect(x, (m.height - m.iconSize) / 2.0, m.iconSize, m.iconSize);
        SvgIcon::paint(&p, iconRect, m_props.icon, iconTint);
        x += m.iconSize + m.iconGap;
    }
    p.setFont(m.label.font(font()));
    p.setPen(foreground);
    p.drawText(QRectF(x, 0, natural.width() - x, m.height), Qt::AlignLeft | Qt::AlignVCenter,
        m_props.label);
}

void ButtonCore::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void ButtonCore::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only if the press began here and the release falls inside; letting go
    // elsewhere just clears the pressed look.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && isEnabled() && m_props.onPressed)
        m_props.onPressed();
}

void ButtonCore::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void ButtonCore::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_pressed = false;
    update();
}

void ButtonCore::keyPressEvent(QKeyEvent *event)
{
    // These keys act when pressed, without the pressed look. Without a handler they go on to the
    // base class like other keys.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)
        && isEnabled() && m_props.onPressed) {
        m_props.onPressed();
        return;
    }
    KitWidget::keyPressEvent(event);
}

void ButtonCore::focusInEvent(QFocusEvent *event)
{
    // m_focus gets the reason before the repaint, where showsMark() decides on the dotted frame.
    m_focus.focusIn(event->reason());
    KitWidget::focusInEvent(event);
    update();
}

void ButtonCore::focusOutEvent(QFocusEvent *event)
{
    m_focus.focusOut(event->reason());
    KitWidget::focusOutEvent(event);
    update();
}
