#pragma once

#include "platform/async/outcome.h"

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

// `co_await OutcomeAwaiter<T>(start)`: calls `start` with a callback and
// resumes the awaiting coroutine with the Outcome handed to it (its value,
// or its failure rethrown). What `start` throws is thrown at the co_await.
// `start` must not call the callback before it returns.
template<typename T>
class OutcomeAwaiter
{
public:
    using Done = std::function<void(Outcome<T>)>;
    using Start = std::function<void(Done)>;

    explicit OutcomeAwaiter(Start start) : m_start(std::move(start)) {}

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> waiting)
    {
        try {
            m_start([this, waiting](Outcome<T> outcome) {
                m_outcome.emplace(std::move(outcome));
                waiting.resume();
            });
        } catch (...) {
            m_outcome.emplace(Outcome<T>::failed(std::current_exception()));
            return false; // not suspended: resumes at once with the failure
        }
        return true;
    }

    T await_resume() { return m_outcome->take(); }

private:
    Start m_start;
    std::optional<Outcome<T>> m_outcome;
};
