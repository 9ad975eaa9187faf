#pragma once

#include "app/core/models/event.h"

#include <qcoro/qcorotask.h>

#include <exception>

// Where the event engine sends what the user must hear of: events go to the
// notification dispatch (in-app dialog, e-mail, Telegram, Oberix), failures
// to the in-app error stream. Neither fails towards the caller.
class OutcomeNotifier
{
public:
    virtual ~OutcomeNotifier() = default;

    virtual QCoro::Task<void> notify(Event event) = 0;
    virtual void reportError(std::exception_ptr error) = 0;
};
