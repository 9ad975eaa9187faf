/*
 * Paints a tinted icon with a faint round splash behind it while hovered or pressed, and runs the
 * action on a click. The left button acts on release inside the widget; another accepted button
 * acts on the press itself. The size setters fix the widget to a square of the icon size plus
 * padding on both sides.
 */
#include "app/core/ui/widgets/icon_button.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(QWidget *parent) : KitWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconButton::setIcon(const QString &asset)
{
    m_icon = asset;
    update();
}

void IconButton::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void IconButton::setIconSize(int size)
{
    m_size = size;
    setFixedSize(sizeHint());
    update();
}

void IconButton::setPadding(int padding)
{
    m_padding = padding;
    setFixedSize(sizeHint());
}

// Icon size 20 with padding 8 gives a 36 by 36 widget, all of it clickable.
QSize IconButton::sizeHint() const { return {m_size + 2 * m_padding, m_size + 2 * m_padding}; }

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if ((m_hovered || m_pressed) && isEnabled()) {
        // Splash of the tint, faint.
        QColor splash = m_tint.isValid() ? m_tint : QColor(Qt::gray);
        splash.setAlphaF(m_pressed ? 0.2 : 0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(splash);
        p.drawEllipse(rect());
    }
    const QRectF r((width() - m_size) / 2.0, (height() - m_size) / 2.0, m_size, m_size);
    SvgIcon::paint(&p, r, m_icon, m_tint);
}

void IconButton::mousePressEvent(QMouseEvent *event)
{
    // Buttons outside the accepted set leave m_pressed false, so their release does nothing
    // either.
    if (!(m_buttons & event->button()))
        return;
    m_pressed = true;
    update();
    // A middle press acts at once; the left button on release, like any button.
    if (event->button() != Qt::LeftButton) {
        m_pressed = false;
        if (m_onPressed)
            m_onPressed();
    }
}

void IconButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The press ends wherever the button comes up, but letting go outside the widget runs no
    // action.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && isEnabled() && m_onPressed)
        m_onPressed();
}

void IconButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void IconButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_pressed = false;
    update();
}
