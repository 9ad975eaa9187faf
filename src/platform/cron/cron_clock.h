#pragma once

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

    // Calls `callback` once, when the wall clock should read `at` (measured
    // as a delay from now, so a later change of the wall clock does not move
    // it). Replaces the previous wake-up.
    virtual void wakeAt(const QDateTime &at, std::function<void()> callback) = 0;
    virtual void cancelWake() = 0;
};
