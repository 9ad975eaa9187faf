#pragma once

#include "app/core/data/services/run_event/ups_shutdown_event.h"

// Switches the UPS output off after a delay ("S" and the delay).
class ShutdownUPSEvent : public UpsShutdownEvent
{
public:
    using UpsShutdownEvent::UpsShutdownEvent;

    // Every run through the mediator uses 1 minute.
    double minutes = 1.0;

    // A delay outside 0.2..10 minutes throws ArgumentError before anything
    // is sent; completes once the command has been written, and fails when
    // it could not be.
    QCoro::Task<void> call() override;
    // The automatic shutdown's own delay, leaving `minutes` untouched; fails
    // like `call`.
    QCoro::Task<void> callWithMinutes(double delayMinutes);
    QCoro::Task<void> cancel() override;

    QString description() const override { return QStringLiteral("Desligar UPS"); }
    EventType emitted() const override { return EventType::shutdownUPS; }
    bool shutsComputerDown() const override { return false; }
};
