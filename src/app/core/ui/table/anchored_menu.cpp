/*
 * Stretches a layer over the overlay root and shows a slice of the panel through a clip widget.
 * Progress changes, root resizes and the panel's layout requests end in place(), which works out
 * the geometry anew from the anchor, the panel's size hint and m_progress. A caller therefore sets
 * the progress and never moves the panel itself.
 */
#include "app/core/ui/table/anchored_menu.h"

#include "app/core/ui/popups/overlay_root.h"

#include <QEvent>
#include <QMouseEvent>

AnchoredMenu::AnchoredMenu(QWidget *anchor, QPoint offset, QWidget *panel, std::function<void()> onOutsideTap)
    : QWidget(overlayRootOf(anchor)), m_anchor(anchor), m_offset(offset), m_clip(new QWidget(this)),
      m_panel(panel), m_onOutsideTap(std::move(onOutsideTap))
{
    setObjectName(QStringLiteral("anchoredMenu"));
    m_panel->setParent(m_clip);
    // A child widget is not resized along with its parent by itself, so the root's Resize events
    // keep the layer covering it.
    parentWidget()->installEventFilter(this);
    // The panel's entries size themselves once they know the window.
    m_panel->installEventFilter(this);
    place();
    show();
    raise();
}

void AnchoredMenu::setProgress(qreal progress)
{
    m_progress = progress;
    place();
}

void AnchoredMenu::place()
{
    setGeometry(parentWidget()->rect());
    const QSize full = m_panel->sizeHint();
    QRect anchor(0, 0, 0, 0);
    if (m_anchor)
        anchor = QRect(m_anchor->mapTo(parentWidget(), QPoint(0, 0)), m_anchor->size());
    // Inside the window: upward or moved in where there is no room below.
    m_placement = placeDropDown(anchor, m_offset, full, rect());
    const QRect shown = m_placement.visiblePart(m_progress);
    // The clip shrinks while the panel keeps its full size, so entries are cut off and not
    // squeezed. Upward, with 40 of 100 pixels shown, the panel sits at y = -60.
    m_clip->setGeometry(shown);
    // Grown from the edge next to the anchor.
    m_panel->setGeometry(0, m_placement.upward ? shown.height() - full.height() : 0, full.width(), full.height());
}

void AnchoredMenu::mousePressEvent(QMouseEvent *event)
{
    if (!m_clip->geometry().contains(event->position().toPoint()) && m_onOutsideTap)
        m_onOutsideTap();
}

bool AnchoredMenu::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == parentWidget() && event->type() == QEvent::Resize)
        || (watched == m_panel && event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}
