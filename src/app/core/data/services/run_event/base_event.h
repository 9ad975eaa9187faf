#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// An action the system can run on the UPS or the computer. `call` only
// issues the commands; the outcome is learnt from later readings.
class BaseEvent
{
public:
    virtual ~BaseEvent() = default;

    // Completes once the commands are queued (or the computer's shutdown is
    // scheduled). Argument errors are thrown before anything is sent.
    virtual QCoro::Task<void> call() = 0;
    // Takes the action back; nothing by default.
    virtual QCoro::Task<void> cancel() { co_return; }
    virtual QString description() const = 0;
};
