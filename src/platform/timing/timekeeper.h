#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

// A running timer. Destroying the handle stops it; a handle may be destroyed
// from inside its own callback.
class TimerHandle
{
public:
    virtual ~TimerHandle() = default;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The clocks and timers of the event engine. Everything that waits, measures
// a phase or stamps a time goes through one of these, so the engine can be
// driven minute by minute (or day by day) in tests without waiting.
class Timekeeper
{
public:
    using Callback = std::function<void()>;

    virtual ~Timekeeper() = default;

    // Local wall-clock time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 monotonicMs() const = 0;
    // Calls `callback` on the event loop after `interval`, once or every
    // interval. Exceptions thrown by the callback are swallowed.
    virtual std::unique_ptr<TimerHandle> start(std::chrono::milliseconds interval, bool repeat,
                                               Callback callback) = 0;

    // Awaitable pause. The pending timer belongs to the awaiting coroutine's
    // frame, so a destroyed coroutine leaves nothing behind.
    class SleepAwaiter
    {
    public:
        SleepAwaiter(Timekeeper &timekeeper, std::chrono::milliseconds interval)
            : m_timekeeper(timekeeper), m_interval(interval) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_timer = m_timekeeper.start(m_interval, false, [handle] { handle.resume(); });
        }
        void await_resume() noexcept {}

    private:
        Timekeeper &m_timekeeper;
        std::chrono::milliseconds m_interval;
        std::unique_ptr<TimerHandle> m_timer;
    };

    SleepAwaiter sleep(std::chrono::milliseconds interval) { return SleepAwaiter(*this, interval); }
};
