#include "app/core/ui/controls/overlay_link.h"

#include <QEvent>

void OverlayLink::setTarget(QWidget *target)
{
    if (m_target == target)
        return;
    watch(false);
    m_target = target;
    watch(true);
    emit moved();
}

QRect OverlayLink::targetRect() const
{
    if (!m_target)
        return {};
    return QRect(m_target->mapTo(m_target->window(), QPoint(0, 0)), m_target->size());
}

void OverlayLink::watch(bool on)
{
    if (!on) {
        for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
            if (w)
                w->removeEventFilter(this);
        }
        m_watched.clear();
        return;
    }
    // The target moves on the window when it or any widget above it moves.
    for (QWidget *w = m_target; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool OverlayLink::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_target) {
        // The target went: nothing left to follow.
        watch(false);
        emit moved();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        emit moved();
        break;
    case QEvent::ParentChange:
        // Another chain of widgets above it now.
        if (watched == m_target) {
            watch(false);
            watch(true);
            emit moved();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
