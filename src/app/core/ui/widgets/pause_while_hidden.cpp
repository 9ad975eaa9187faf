/*
 * Pauses a running animation when its widget is hidden and resumes it on show, provided the pause
 * was made here. One paused or stopped elsewhere beforehand is left alone, and if the animation is
 * deleted the QPointer becomes null and events pass through untouched.
 */
#include "app/core/ui/widgets/pause_while_hidden.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QWidget>

PauseWhileHidden::PauseWhileHidden(QWidget *widget, QAbstractAnimation *animation)
    : QObject(widget), m_widget(widget), m_animation(animation)
{
    m_widget->installEventFilter(this);
}

bool PauseWhileHidden::eventFilter(QObject *watched, QEvent *event)
{
    // A window hidden or minimised sends its widgets hide events, and show
    // events when it comes back.
    if (watched == m_widget && m_animation) {
        if (event->type() == QEvent::Hide && m_animation->state() == QAbstractAnimation::Running) {
            m_animation->pause();
            m_pausedByUs = true;
        } else if (event->type() == QEvent::Show && m_pausedByUs) {
            m_pausedByUs = false;
            // Other code may have stopped or restarted the animation while the widget was hidden.
            if (m_animation->state() == QAbstractAnimation::Paused)
                m_animation->resume();
        }
    }
    return QObject::eventFilter(watched, event);
}
