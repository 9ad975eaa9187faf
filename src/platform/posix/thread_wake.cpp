#include "platform/posix/thread_wake.h"

#include "platform/hot_path.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// The steady clock is CLOCK_MONOTONIC, which an absolute FUTEX_WAIT_BITSET
// measures against.
static_assert(ThreadWake::Clock::is_steady);

long futex(std::atomic<std::uint32_t> *word, int op, std::uint32_t value, const struct timespec *until)
{
    return ::syscall(SYS_futex, reinterpret_cast<std::uint32_t *>(word), op | FUTEX_PRIVATE_FLAG, value, until,
                     nullptr, FUTEX_BITSET_MATCH_ANY);
}

} // namespace

VANTELO_HOT_PATH
void ThreadWake::wait(std::uint32_t ticket, std::optional<Clock::time_point> until)
{
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    struct timespec deadline = {};
    if (until) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until->time_since_epoch()).count();
        if (ns <= 0)
            return;
        deadline.tv_sec = static_cast<time_t>(ns / 1000000000);
        deadline.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    // EAGAIN (notified since the ticket), ETIMEDOUT and EINTR all end the
    // wait: the caller looks at what it waits for in each case.
    futex(&m_generation, FUTEX_WAIT_BITSET, ticket, until ? &deadline : nullptr);
}

VANTELO_HOT_PATH
void ThreadWake::notify()
{
    m_generation.fetch_add(1, std::memory_order_release);
    futex(&m_generation, FUTEX_WAKE_BITSET, 1, nullptr);
}
