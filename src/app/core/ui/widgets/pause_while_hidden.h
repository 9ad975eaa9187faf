#pragma once

#include <QObject>
#include <QPointer>

class QAbstractAnimation;
class QWidget;

// Pauses an endless animation while its widget or the widget's window is
// hidden (a window in the tray draws nothing) and resumes it when shown
// again. Owned by the widget.
class PauseWhileHidden : public QObject
{
    Q_OBJECT

public:
    PauseWhileHidden(QWidget *widget, QAbstractAnimation *animation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QPointer<QAbstractAnimation> m_animation;
    bool m_pausedByUs = false;
};
