/*
 * Keeps a rounded, shadowed card at a fixed width picked by width class and limited by the window.
 * New widths, a show, a rebuild, a layout request and a resize of the watched window all end in
 * fitWidth, which works the width out afresh. The window is watched through an event filter set on
 * show, when the card's final window is known.
 */
#include "app/core/ui/widgets/settings_card.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

SettingsCard::SettingsCard(qreal radius, QWidget *parent) : KitWidget(parent), m_radius(radius)
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
}

void SettingsCard::setWidths(int narrow, int medium, int wide)
{
    m_widths[0] = narrow;
    m_widths[1] = medium;
    m_widths[2] = wide;
    fitWidth();
}

std::optional<int> SettingsCard::widthFor(WidthTier tier) const
{
    return m_widths[static_cast<int>(tier)];
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(path, design().surface);
}

void SettingsCard::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    QWidget *top = window();
    // A card moved to another window takes its filter off the old one first. The QPointer reads as
    // null if that window is gone.
    if (top != this && top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    fitWidth();
}

void SettingsCard::rebuild()
{
    KitWidget::rebuild();
    fitWidth();
}

bool SettingsCard::event(QEvent *event)
{
    const bool handled = KitWidget::event(event);
    // The content's least width is known once its layouts have settled, after
    // a width class change later than the resize that caused it: the width
    // follows it then, so a shrunk window does not keep the wide minimum.
    if (event->type() == QEvent::LayoutRequest)
        fitWidth();
    return handled;
}

bool SettingsCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        fitWidth();
    return KitWidget::eventFilter(watched, event);
}

void SettingsCard::fitWidth()
{
    const std::optional<int> wanted = widthFor(tier());
    if (!wanted)
        return;
    const QWidget *top = window();
    const int room = top && top != this ? top->width() - kWindowMargin : *wanted;
    const int minimum = layout() ? layout()->minimumSize().width() : 0;
    // The content's minimum wins over both limits: wanting 600 in a window 500 wide leaves room
    // for 404, but a layout that needs 450 gets 450.
    const int width = qMax(qMin(*wanted, room), minimum);
    // Setting the width can cause another layout request, which leads back here through event;
    // skipping an equal width ends that cycle.
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
}
