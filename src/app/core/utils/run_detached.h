#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

// Lets a task run on without being awaited. Its failure is handed to
// `onError` (or dropped), never left to escape into the event loop.
inline void runDetached(QCoro::Task<void> task, std::function<void(std::exception_ptr)> onError = {})
{
    [](QCoro::Task<void> inner, std::function<void(std::exception_ptr)> handler) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            if (handler) {
                try {
                    handler(std::current_exception());
                } catch (...) {
                }
            }
        }
    }(std::move(task), std::move(onError));
}
