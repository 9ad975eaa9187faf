/*
 * Waits in two steps: a zero-length sleep forces a pass through the event loop, then an awaiter
 * resumes the coroutine from the deadline's callback, or goes straight on if the deadline has
 * come.
 */
#include "platform/timing/sleep_until.h"

#include <qcoro/qcorotimer.h>

#include <coroutine>

namespace {

struct UntilCome
{
    WallDeadline at;

    bool await_ready() const { return at.hasCome(); }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        at.whenCome(nullptr, [waiting] { waiting.resume(); });
    }
    void await_resume() const {}
};

} // namespace

QCoro::Task<> sleepUntilLater(WallDeadline at)
{
    QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await turn;
    co_await UntilCome{std::move(at)};
}
