#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

// Runs the event loop until `done` holds; false when `timeout` passed first.
inline bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Keeps the event loop running for `span` (to show that nothing happens).
inline void pumpEvents(std::chrono::milliseconds span)
{
    waitUntil([] { return false; }, span);
}
