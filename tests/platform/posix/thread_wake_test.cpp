#include "platform/posix/thread_wake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

using Clock = ThreadWake::Clock;

} // namespace

// A notify given after the ticket ends the wait, whether it came before the
// wait began or during it; a time limit ends it otherwise.
TEST(ThreadWake, ANotifyAfterTheTicketEndsTheWaitElseItsTimeDoes)
{
    ThreadWake wake;

    const std::uint32_t early = wake.ticket();
    wake.notify();
    const auto beforeEarly = Clock::now();
    wake.wait(early, Clock::now() + 10s);
    EXPECT_LT(Clock::now() - beforeEarly, 5s) << "a notify before the wait was missed";

    const std::uint32_t during = wake.ticket();
    std::atomic_bool notified = false;
    std::thread notifier([&] {
        std::this_thread::sleep_for(50ms);
        notified = true;
        wake.notify();
    });
    // Untimed, as the link thread waits when nothing is due.
    while (!notified)
        wake.wait(during, std::nullopt);
    notifier.join();

    const std::uint32_t quiet = wake.ticket();
    const auto until = Clock::now() + 30ms;
    wake.wait(quiet, until);
    EXPECT_GE(Clock::now(), until) << "the wait ended before its time with nothing notified";

    // A time already passed does not wait at all.
    const auto beforePassed = Clock::now();
    wake.wait(wake.ticket(), Clock::now() - 1s);
    EXPECT_LT(Clock::now() - beforePassed, 5s);
}
