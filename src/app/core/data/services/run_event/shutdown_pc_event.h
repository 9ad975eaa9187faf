#pragma once

#include "app/core/data/services/run_event/shutdown_event.h"

// Schedules the computer's shutdown ("shutdown +N").
class ShutdownPCEvent : public ShutdownEvent
{
public:
    using ShutdownEvent::ShutdownEvent;

    // Every run through the mediator uses 1 minute, which is what its
    // notification announces.
    int minutes = 1;

    // Throws ShutdownCommandError when the command fails: no shutdown is
    // scheduled then.
    QCoro::Task<void> call() override { return callWithMinutes(minutes); }
    // The automatic shutdown's own delay, leaving `minutes` untouched.
    QCoro::Task<void> callWithMinutes(int delayMinutes);

    QString description() const override { return QStringLiteral("Desligar PC"); }
    EventType emitted() const override { return EventType::shutdownPC; }
    bool shutsComputerDown() const override { return true; }
};
