#pragma once

#include "app/core/data/services/run_event/pc_and_ups_shutdown_event.h"

// "Desligar PC + Reiniciar UPS": the computer in 1 minute, the UPS output off
// in 2 and back on 1 minute later (S02R0001).
class ShutdownPCAndRestartUPSEvent : public PcAndUpsShutdownEvent
{
public:
    using PcAndUpsShutdownEvent::PcAndUpsShutdownEvent;

    QString description() const override { return QStringLiteral("Desligar PC + Reiniciar UPS"); }
    EventType emitted() const override { return EventType::shutdownPCandRestartUPS; }

protected:
    void queueUpsPart() override;
};
