#pragma once

#include "platform/cron/cron_clock.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

// A cron clock that tests drive by hand: advance() lets time pass (firing
// the wake-up and the deadlines whenever they fall due, so days run in
// milliseconds), jump() moves only the wall clock, as a clock correction does.
class FakeCronClock : public CronClock
{
public:
    explicit FakeCronClock(const QDateTime &start);

    QDateTime now() const override;
    std::chrono::milliseconds elapsed() const override;
    qint64 epochMs() const override { return m_wallMs; }
    // Comes when advance() or jump() moves the wall clock to it.
    WallDeadline deadlineAt(qint64 epochMs) const override;
    void wakeAt(const QDateTime &at, std::function<void()> callback) override;
    void cancelWake() override;

    void advance(std::chrono::milliseconds span);
    void advanceTo(const QDateTime &time);
    void jump(std::chrono::milliseconds wallShift);

    // Wake-ups delivered so far: what a real timer would have cost.
    int wakeCount() const { return m_wakes; }
    bool isArmed() const { return m_deadline.has_value(); }

private:
    qint64 m_wallMs;
    std::chrono::milliseconds m_elapsed{0};
    std::optional<std::chrono::milliseconds> m_deadline;
    std::function<void()> m_callback;
    int m_wakes = 0;
    // Deadlines given and not come yet, by wall-clock time.
    mutable std::multimap<qint64, WallDeadline> m_deadlines;

    void markDeadlinesCome();
};
