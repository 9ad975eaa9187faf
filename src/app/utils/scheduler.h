#pragma once

#include "platform/errors/state_error.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>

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
    bool isRunning() const;

private:
    struct State
    {
        bool running = false;
        std::deque<Job> queue;
    };
    static QCoro::Task<void> run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

template<typename T>
QCoro::Task<T> Scheduler::call(std::function<QCoro::Task<T>()> job)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    // Kept out of co_await expressions: GCC 12 destroys such temporaries twice.
    Job wrapper = [job = std::move(job), promise]() -> QCoro::Task<void> {
        try {
            QCoro::Task<T> running = job();
            if constexpr (std::is_void_v<T>) {
                co_await running;
            } else {
                T value = co_await running;
                promise->addResult(std::move(value));
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    };
    enqueue(std::move(wrapper));
    if constexpr (std::is_void_v<T>) {
        co_await future;
    } else {
        co_return co_await future;
    }
}
