#pragma once

#include "platform/errors/state_error.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// First-in-first-out request queue: runs one job at a time, in the order they
// were queued, and refuses new jobs while MaxQueueSize are waiting (the one
// running does not count). A failing job fails only its own caller.
//
// The queue state is shared with its runner, so destroying the Scheduler while
// a job runs is safe: the runner finishes the queued jobs and stops.
class Scheduler
{
public:
    static constexpr int MaxQueueSize = 5;
    using Job = std::function<QCoro::Task<void>()>;

    Scheduler();

    // Queues `job` and completes with its result or its error. A full queue
    // fails the returned task at once with a StateError.
    template<typename T>
    QCoro::Task<T> call(std::function<QCoro::Task<T>()> job);

    // Queues a job whose outcome nobody waits for; its errors are dropped.
    // Throws StateError at once when the queue is full.
    void enqueue(Job job);

    int waitingCount() const;
    // Whether a job is running whose caller has not yet been handed its
    // outcome. A caller resumed with its outcome finds the queue idle, though
    // the runner is still unwinding that job.
    bool isRunning() const;

private:
    struct State
    {
        bool running = false; // the runner is active
        bool busy = false;    // a job runs and its outcome is not handed over
        std::deque<Job> queue;
    };
    static QCoro::Task<void> run(std::shared_ptr<State> state);

    template<typename T>
    struct Handoff;

    std::shared_ptr<State> m_state;
};

// Where a queued job leaves its outcome for the caller awaiting it. The job
// resumes the caller itself, at once: no further trip through the event loop.
template<typename T>
struct Scheduler::Handoff
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiting;

    void finish()
    {
        done = true;
        if (waiting)
            std::exchange(waiting, {}).resume();
    }

    struct Awaiter
    {
        Handoff &handoff;
        bool await_ready() const noexcept { return handoff.done; }
        void await_suspend(std::coroutine_handle<> caller) noexcept { handoff.waiting = caller; }
        void await_resume() const {}
    };
};

template<typename T>
QCoro::Task<T> Scheduler::call(std::function<QCoro::Task<T>()> job)
{
    auto handoff = std::make_shared<Handoff<T>>();
    // Kept out of co_await expressions: GCC 12 destroys such temporaries twice.
    Job wrapper = [job = std::move(job), handoff, state = m_state]() -> QCoro::Task<void> {
        try {
            QCoro::Task<T> running = job();
            if constexpr (std::is_void_v<T>) {
                co_await running;
            } else {
                T value = co_await running;
                handoff->value.emplace(std::move(value));
            }
        } catch (...) {
            handoff->error = std::current_exception();
        }
        state->busy = false;
        handoff->finish();
    };
    enqueue(std::move(wrapper));
    co_await typename Handoff<T>::Awaiter{*handoff};
    if (handoff->error)
        std::rethrow_exception(handoff->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*handoff->value);
}
