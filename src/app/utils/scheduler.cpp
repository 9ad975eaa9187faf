/*
 * Runs queued coroutine jobs one after another through a single detached runner, started by
 * enqueue when none is active.
 */
#include "app/utils/scheduler.h"

Scheduler::Scheduler() : m_state(std::make_shared<State>()) {}

void Scheduler::enqueue(Job job)
{
    if (static_cast<int>(m_state->queue.size()) >= MaxQueueSize)
        throw StateError(QStringLiteral(
            "Max queue size reached! There may be too many requests being made as an error. If not, try "
            "increasing the max queue size."));
    m_state->queue.push_back(std::move(job));
    if (!m_state->running)
        run(m_state); // runs detached; the task object is not needed
}

int Scheduler::waitingCount() const
{
    return static_cast<int>(m_state->queue.size());
}

bool Scheduler::isRunning() const
{
    return m_state->busy;
}

QCoro::Task<void> Scheduler::run(std::shared_ptr<State> state)
{
    // Set before the first job starts, so a job that enqueues another extends the queue instead of
    // starting a second runner.
    state->running = true;
    while (!state->queue.empty()) {
        // The local keeps the callable and its captures alive while its coroutine is suspended.
        Job job = std::move(state->queue.front());
        state->queue.pop_front();
        state->busy = true;
        try {
            QCoro::Task<void> running = job();
            co_await running;
        } catch (...) {
            // Errors belong to the job's own caller; the queue goes on.
        }
        state->busy = false;
    }
    state->running = false;
}
