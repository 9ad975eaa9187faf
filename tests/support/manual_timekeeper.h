#pragma once

#include "platform/cron/cron_clock.h"
#include "platform/timing/timekeeper.h"

#include <memory>
#include <vector>

// A clock that moves only when a test says so. advance() fires every timer
// that falls due in order of its due time, with now() set to that time, so
// coroutines waiting on sleep() run exactly as they would in real time. It
// is a cron clock as well, so the scheduler moves with the same time.
class ManualTimekeeper : public Timekeeper, public CronClock
{
public:
    explicit ManualTimekeeper(QDateTime start = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9, 123)));

    QDateTime now() const override;
    qint64 monotonicMs() const override { return m_elapsedMs; }
    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds interval, bool repeat,
                                       Callback callback) override;

    std::chrono::milliseconds elapsed() const override { return std::chrono::milliseconds(m_elapsedMs); }
    // Comes when advance() reaches it (a wall-clock shift does not move it).
    WallDeadline deadlineAt(qint64 epochMs) const override;
    void wakeAt(const QDateTime &at, std::function<void()> callback) override;
    void cancelWake() override { m_cronWake.reset(); }

    void advance(std::chrono::milliseconds by);
    // Moves the wall clock only (a clock change); timers and the monotonic
    // clock are not affected.
    void shiftWallClock(std::chrono::milliseconds by) { m_wallOffsetMs += by.count(); }
    int activeTimers() const;

    struct Entry;

private:
    QDateTime m_start;
    qint64 m_elapsedMs = 0;
    qint64 m_wallOffsetMs = 0;
    mutable quint64 m_sequence = 0;
    mutable std::vector<std::shared_ptr<Entry>> m_entries;
    std::unique_ptr<TimerHandle> m_cronWake;
};
