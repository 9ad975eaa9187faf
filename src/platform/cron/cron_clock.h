#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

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

    // Where the wall-clock instant `epochMs` falls on the machine's steady
    // clock, for a clock that runs in real time, so that a wait for it can be
    // left to another thread; none for a clock driven by hand.
    virtual std::optional<std::chrono::steady_clock::time_point> steadyAt(qint64 epochMs) const
    {
        Q_UNUSED(epochMs);
        return std::nullopt;
    }

    // Calls `callback` once, when the wall clock should read `at` (measured
    // as a delay from now, so a later change of the wall clock does not move
    // it). Replaces the previous wake-up.
    virtual void wakeAt(const QDateTime &at, std::function<void()> callback) = 0;
    virtual void cancelWake() = 0;
};
