#pragma once

#include <exception>
#include <optional>
#include <utility>

// What an operation that reports to a callback ended with: its value, or the
// exception it failed with.
template<typename T>
class Outcome
{
public:
    static Outcome of(T value)
    {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }

    static Outcome failed(std::exception_ptr failure)
    {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    // What `compute()` returns, or what it throws.
    template<typename Compute>
    static Outcome from(Compute &&compute)
    {
        try {
            return of(compute());
        } catch (...) {
            return failed(std::current_exception());
        }
    }

    bool ok() const { return m_value.has_value(); }
    const std::exception_ptr &failure() const { return m_failure; }

    // The value; rethrows the failure.
    T take()
    {
        if (!m_value)
            std::rethrow_exception(m_failure);
        return std::move(*m_value);
    }

private:
    Outcome() = default;

    std::optional<T> m_value;
    std::exception_ptr m_failure;
};
