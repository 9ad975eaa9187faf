#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Writes the events_and_failures record of an action's outcome.
class EventsAndFailuresSavingHandlerService
{
public:
    virtual ~EventsAndFailuresSavingHandlerService() = default;

    // One record; completes when it is stored (or, in the program's own
    // writer, kept to be stored once the database takes rows again).
    virtual QCoro::Task<void> save(QString eventDescription, QString alertDescription, bool isFailure) = 0;

    // The record of a beeper action: "Bipe" with the beeper state after it,
    // from the state before it (`wasOn`) and the requested one (absent
    // toggles).
    QCoro::Task<void> saveBeep(std::optional<bool> targetState, bool wasOn);
    static QString beepStateText(std::optional<bool> targetState, bool wasOn);
};
