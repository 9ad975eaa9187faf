#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Runs the event loop until `task` ends and returns its result or rethrows its
// error. Use this in tests instead of QCoro::waitFor, which (in QCoro 0.8)
// never returns when the task throws. A task still running after `timeout`
// throws std::runtime_error("task did not finish in time") and is left
// running detached.
template<typename T>
T waitForTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    struct State
    {
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    };
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> inner, std::shared_ptr<State> s) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(inner);
            else
                s->value = co_await std::move(inner);
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
    }(std::move(task), state);

    if (!state->done) {
        const QDeadlineTimer deadline(timeout);
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (state->done || deadline.hasExpired())
                loop.quit();
        });
        tick.start();
        loop.exec();
    }
    if (!state->done)
        throw std::runtime_error("task did not finish in time");
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}
