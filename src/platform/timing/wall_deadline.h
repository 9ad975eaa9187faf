#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A moment of the wall clock to wait for, as the clock that keeps the time
// gives it (CronClock::deadlineAt). On the machine's clock it is an instant
// of the steady clock, which any thread can wait for by itself. On a clock
// that tests drive by hand it comes when that clock is moved past it, and
// whoever waits for it is told then. Copies share one moment.
class WallDeadline
{
public:
    using Steady = std::chrono::steady_clock;

    // An instant of the machine's steady clock.
    explicit WallDeadline(Steady::time_point at) : m_at(at) {}
    // One that a clock driven by hand marks come (already come when `come`).
    static WallDeadline byHand(bool come);

    bool isByHand() const { return m_hand != nullptr; }
    // When a thread that waits by the steady clock may go: never, for one
    // driven by hand (that thread is told instead, see onCome).
    Steady::time_point steady() const { return m_at; }
    // Whether it has come by the steady time `now`. Any thread may ask.
    bool hasCome(Steady::time_point now = Steady::now()) const;

    // Calls `wake` when a deadline driven by hand comes, on the thread that
    // drives it (at once when it has come). Nothing for one of the steady
    // clock: a thread waiting by that clock sees it come by itself.
    void onCome(std::function<void()> wake) const;
    // What the clock driven by hand does once its time has reached this one.
    void markCome() const;

    // Runs `then` once it has come: at once when it has, otherwise later on
    // the thread of `context` (never, should `context` go first; a null
    // context stands for this thread's event loop).
    void whenCome(QObject *context, std::function<void()> then) const;

private:
    struct ByHand
    {
        std::atomic_bool come{false};
        std::vector<std::function<void()>> wakes;
    };

    void waitSteady(QObject *context, std::function<void()> then) const;

    Steady::time_point m_at;
    std::shared_ptr<ByHand> m_hand;
};
