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
    parentWidget()->installEventFilter(this);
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
    QPoint at = m_offset;
    if (m_anchor)
        at += m_anchor->mapTo(parentWidget(), QPoint(0, 0));
    // Kept inside the window.
    at.setX(qBound(0, at.x(), qMax(0, width() - full.width())));
    m_clip->setGeometry(at.x(), at.y(), full.width(), qRound(full.height() * m_progress));
    m_panel->setGeometry(0, 0, full.width(), full.height());
}

void AnchoredMenu::mousePressEvent(QMouseEvent *event)
{
    if (!m_clip->geometry().contains(event->position().toPoint()) && m_onOutsideTap)
        m_onOutsideTap();
}

bool AnchoredMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}
