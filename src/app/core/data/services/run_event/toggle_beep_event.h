#pragma once

#include "app/core/data/services/run_event/base_event.h"

#include <optional>

class GetStatusService;
class UpsSerialService;

// Switches the UPS beeper ("Q" toggles it). With a target state it sends the
// toggle only when the beeper is not in that state already.
class ToggleBeepEvent : public BaseEvent
{
public:
    ToggleBeepEvent(UpsSerialService &ups, GetStatusService &status) : m_ups(ups), m_status(status) {}

    // Absent toggles; cleared by every call.
    std::optional<bool> targetState;

    // Completes once the toggle has been written to the UPS, or at once when
    // the beeper is in the target state already. Throws UPSNotConnectedError,
    // sending nothing, while no UPS is connected; a toggle that did not reach
    // the UPS (refused by the request queue, lost with the port, a failed
    // write) throws the link's error.
    QCoro::Task<void> call() override;
    QString description() const override { return QStringLiteral("Bipe"); }

    // The beeper state shown by the last reading: bit 0 set means off; no
    // reading counts as on.
    bool isBeeperOn() const;

private:
    UpsSerialService &m_ups;
    GetStatusService &m_status;
};
