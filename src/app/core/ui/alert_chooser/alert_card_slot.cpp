/*
 * Slides one alert card sideways inside its slot. setLoaded() picks the target offset, the
 * animation writes each step to m_offset, and place() turns that offset into the card's geometry.
 * Resizes and layout requests also end in place(), so the card keeps its offset while its size
 * changes.
 */
#include "app/core/ui/alert_chooser/alert_card_slot.h"

#include "app/core/ui/alert_card/alert_card_core.h"

#include <QEvent>
#include <QVariantAnimation>

AlertCardSlot::AlertCardSlot(int slot, AlertCardCore *card, QWidget *parent)
    : QWidget(parent), m_slot(slot), m_card(card), m_slide(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_card->setParent(this);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toInt();
        place();
    });
}

void AlertCardSlot::setLoaded(bool loaded, int outsideOffset)
{
    const int target = loaded ? 0 : outsideOffset;
    if (!m_initialised || (!loaded && !m_loaded)) {
        // First placement, or still waiting: no movement to show.
        m_initialised = true;
        m_loaded = loaded;
        m_slide->stop();
        m_offset = target;
        place();
        return;
    }
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    m_slide->stop();
    // Starting from the current offset lets a change of direction in mid-slide go on without a
    // jump.
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(target);
    // Slot 0 takes 200 ms, slot 3 takes 500 ms.
    m_slide->setDuration(200 + 100 * m_slot);
    m_slide->start();
}

// As wide as the box gives, as high as the card.
QSize AlertCardSlot::sizeHint() const { return {0, m_card->sizeHint().height()}; }

bool AlertCardSlot::event(QEvent *event)
{
    // The card changes its height while it expands or collapses.
    if (event->type() == QEvent::LayoutRequest) {
        // The slot has no layout of its own, so it must pass the new height on to the layout
        // around it.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void AlertCardSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void AlertCardSlot::place() { m_card->setGeometry(m_offset, 0, width(), m_card->height()); }
