#pragma once

#include "app/core/data/services/run_event/shutdown_event.h"

class UpsSerialService;

// A shutdown action that involves the UPS; the UPS side is taken back with "C".
// Its UPS commands count only once written: one that never went out fails the
// call or the cancel.
class UpsShutdownEvent : public ShutdownEvent
{
public:
    explicit UpsShutdownEvent(UpsSerialService &ups, SystemShutdownCommand command = SystemShutdownCommand())
        : ShutdownEvent(command), m_ups(ups)
    {
    }

protected:
    // Completes once "C" has been written: whoever waits for the cancel (the
    // close dialog, before the port is closed) knows it reached the UPS.
    QCoro::Task<void> cancelUpsShutdown();

    UpsSerialService &m_ups;
};
