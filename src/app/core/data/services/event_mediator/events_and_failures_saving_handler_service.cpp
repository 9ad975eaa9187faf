/*
 * Works out the beeper's state after an action and hands it to the subclass's `save` as a
 * non-failure record.
 */
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"

QString EventsAndFailuresSavingHandlerService::beepStateText(std::optional<bool> targetState, bool wasOn)
{
    // With no target, `wasOn` true gives "Desativo".
    const bool on = targetState ? *targetState : !wasOn;
    return on ? QStringLiteral("Ativo") : QStringLiteral("Desativo");
}

QCoro::Task<void> EventsAndFailuresSavingHandlerService::saveBeep(std::optional<bool> targetState, bool wasOn)
{
    co_await save(QStringLiteral("Bipe"), beepStateText(targetState, wasOn), false);
}
