#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

// Wakes one thread that waits for it, the way a condition variable would,
// but without the mutex: a thread back from a condition variable's timed
// wait leaves its mutex marked contended, so its next unlock costs a system
// call, once a second for the status poll.
//
// The waiter takes a ticket under its own lock, lets go of the lock and
// waits with it; a notify() given after the ticket was taken, even before
// the wait began, ends that wait.
class ThreadWake
{
public:
    using Clock = std::chrono::steady_clock;

    std::uint32_t ticket() const { return m_generation.load(std::memory_order_acquire); }

    // Until notify() after `ticket`, or until `until` (none: no limit). May
    // also return early, as a condition variable may: the caller looks again.
    void wait(std::uint32_t ticket, std::optional<Clock::time_point> until);

    void notify();

private:
    std::atomic<std::uint32_t> m_generation{0};
};
