#pragma once

#include "app/core/data/services/oberix/oberix_mediator.h"

#include <QCoroTask>

// The code of a successful Oberix reply.
inline constexpr int oberixSuccessCode = 1000;

// Drops the link for a reply code without waiting for it; whatever the stop
// throws is dropped here, since no one waits for it.
inline void stopLinkDetached(OberixMediator *mediator, int code)
{
    if (!mediator)
        return;
    [](OberixMediator *target, int reason) -> QCoro::Task<void> {
        try {
            auto stopping = target->stop(reason);
            co_await stopping;
        } catch (...) {
        }
    }(mediator, code);
}
