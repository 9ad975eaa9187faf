#pragma once

#include "platform/timing/timekeeper.h"

#include <QElapsedTimer>
#include <QObject>

// The real clocks: local time from the system, a steady clock for phases and
// precise Qt timers on the calling thread's event loop. Its timers end with
// it: a pause still pending in a detached task when the services and this
// timekeeper are gone never resumes that task into freed services.
class SystemTimekeeper : public Timekeeper
{
public:
    SystemTimekeeper();

    QDateTime now() const override;
    qint64 monotonicMs() const override;
    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds interval, bool repeat,
                                       Callback callback) override;

private:
    QElapsedTimer m_steady;
    QObject m_timers;
};
