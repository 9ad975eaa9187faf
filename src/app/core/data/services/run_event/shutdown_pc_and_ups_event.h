#pragma once

#include "app/core/data/services/run_event/pc_and_ups_shutdown_event.h"

// "Desligar PC + UPS": the computer in 1 minute, the UPS output in 2 (S02).
class ShutdownPCAndUPSEvent : public PcAndUpsShutdownEvent
{
public:
    using PcAndUpsShutdownEvent::PcAndUpsShutdownEvent;

    QString description() const override { return QStringLiteral("Desligar PC + UPS"); }
    EventType emitted() const override { return EventType::shutdownPCandUPS; }

protected:
    void queueUpsPart() override;
};
