#pragma once

#include "platform/timing/wall_deadline.h"

#include <QDateTime>

#include <chrono>
#include <functional>

// What the cron scheduler needs of time: the local wall clock, a clock that
// only moves forward (and keeps counting while the machine sleeps), and one
// wake-up. Tests swap in a clock they drive by hand.
class CronClock
{
public:
    virtual ~CronClock() = default;

    virtual QDateTime now() const = 0;
    virtual std::chrono::milliseconds elapsed() const = 0;

    // What the scheduler reads at every tick: the wall clock in milliseconds
    // since the epoch, and the local time's offset from UTC, in seconds, at
    // such an instant. A clock whose local time is expensive to reach keeps
    // these cheap.
    virtual qint64 epochMs() const { return now().toMSecsSinceEpoch(); }
    virtual int offsetFromUtc(qint64 epochMs) const
    {
        return QDateTime::fromMSecsSinceEpoch(epochMs).offsetFromUtc();
    }

    // The wall-clock instant `epochMs` as a deadline that any thread can
    // wait for: the status poll hands its next second to the serial link's
    // thread with it.
    virtual WallDeadline deadlineAt(qint64 epochMs) const = 0;

    // Calls `callback` once, when the wall clock should read `at` (measured
    // as a delay from now, so a later change of the wall clock does not move
    // it). Replaces the previous wake-up.
    virtual void wakeAt(const QDateTime &at, std::function<void()> callback) = 0;
    virtual void cancelWake() = 0;
};
