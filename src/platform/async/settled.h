#pragma once

#include "platform/async/outcome.h"

#include <qcoro/qcorotask.h>

#include <exception>

// The outcome of `task` once it ends: its value, or what it threw, never
// thrown.
template<typename T>
QCoro::Task<Outcome<T>> settled(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    try {
        co_return Outcome<T>::of(co_await task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Outcome<T>::failed(failure);
}
