#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The time of the power lines' sweep: two seconds from 0 to 1, then again,
// without end. While it runs it asks for a frame at a rate that suits so
// slow a sweep, far below the display's; each frame reads the time anew, so
// a late frame shows the sweep where it should be.
class SweepTimeline : public QObject
{
    Q_OBJECT

public:
    static constexpr int DurationMs = 2000;
    // Fifteen frames a second.
    static constexpr int FrameMs = 66;

    explicit SweepTimeline(QObject *parent = nullptr);

    // From the start of a cycle, or from where a pause held it.
    void start();
    void stop();
    // Holds the sweep where it stands; start() goes on from there.
    void pause();
    bool isRunning() const { return m_state == State::running; }

    // Milliseconds into the current cycle; setting it shows a frame.
    int currentTime() const;
    void setCurrentTime(int ms);
    // From 0 at the start of a cycle towards 1 at its end.
    qreal currentValue() const { return qreal(currentTime()) / DurationMs; }

signals:
    void frame();

private:
    enum class State { stopped, running, paused };

    QTimer m_timer;
    QElapsedTimer m_since;
    int m_base = 0;
    State m_state = State::stopped;
};
