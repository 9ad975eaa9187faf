#pragma once

#include "app/core/data/services/run_event/ups_shutdown_event.h"

// Switches the UPS output off after 1 minute and back on 1 minute later
// (S01R0001).
class RestartUPSEvent : public UpsShutdownEvent
{
public:
    using UpsShutdownEvent::UpsShutdownEvent;

    QCoro::Task<void> call() override;
    QCoro::Task<void> cancel() override;

    QString description() const override { return QStringLiteral("Reiniciar UPS"); }
    EventType emitted() const override { return EventType::restartUPS; }
    bool shutsComputerDown() const override { return false; }
};
