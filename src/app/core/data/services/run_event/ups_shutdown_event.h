#pragma once

#include "app/core/data/services/run_event/shutdown_event.h"

class UpsSerialService;

// A shutdown action that involves the UPS; the UPS side is taken back with "C".
class UpsShutdownEvent : public ShutdownEvent
{
public:
    explicit UpsShutdownEvent(UpsSerialService &ups, SystemShutdownCommand command = SystemShutdownCommand())
        : ShutdownEvent(command), m_ups(ups)
    {
    }

protected:
    void queueCancelShutdown();

    UpsSerialService &m_ups;
};
