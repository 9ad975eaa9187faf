#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <functional>

class QTimer;
class QWidget;

// The clock of an endless animation: calls `tick` at a steady frame interval
// while the animation is wanted and its widget is shown, and not at all while
// the widget or its window is hidden (a window in the tray draws nothing).
// `elapsedMs` runs from the moment the animation was last started, so the
// animation's phase follows the wall clock whatever frames were skipped.
class ShownTicker : public QObject
{
    Q_OBJECT

public:
    ShownTicker(QWidget *widget, std::chrono::milliseconds frame, std::function<void()> tick);

    // Wanted or not; starting an animation that runs already keeps its phase.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    // Wanted and shown: the animation runs, by this timer or, held, by
    // whoever holds it.
    bool isTicking() const;
    // Held, the timer stops while the frames come from elsewhere (the X
    // server); hiding the widget or stopping the animation lets go.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    qint64 elapsedMs() const;
    // Frames ticked since creation.
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QWidget *m_widget;
    QTimer *m_timer;
    std::function<void()> m_tick;
    QElapsedTimer m_clock;
    bool m_running = false;
    bool m_shown = false;
    bool m_held = false;
    int m_ticks = 0;
};
