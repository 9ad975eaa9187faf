#pragma once

#include "app/core/data/services/run_event/ups_shutdown_event.h"

class ShutdownPCEvent;

// Shuts the computer down and then the UPS. The computer's shutdown is
// scheduled first; the UPS command follows only once `shutdown` succeeded,
// and gives the UPS one minute more than the computer, so its output does not
// go off at the very moment the computer starts shutting down.
class PcAndUpsShutdownEvent : public UpsShutdownEvent
{
public:
    PcAndUpsShutdownEvent(UpsSerialService &ups, ShutdownPCEvent &shutdownPC,
                          SystemShutdownCommand command = SystemShutdownCommand())
        : UpsShutdownEvent(ups, command), m_shutdownPC(shutdownPC)
    {
    }

    // Minutes the UPS waits before switching its output off.
    static constexpr double upsDelayMinutes = 2.0;

    // Throws ShutdownCommandError when the computer's shutdown fails; the
    // UPS is then left on. A UPS command that could not be written fails the
    // call too (the computer's shutdown stays scheduled).
    QCoro::Task<void> call() override;
    // `shutdown -c` first, then "C" (sent even when `shutdown -c` failed,
    // whose error is thrown afterwards); completes once "C" has been written.
    QCoro::Task<void> cancel() override;
    bool shutsComputerDown() const override { return true; }

protected:
    virtual void queueUpsPart() = 0;

    ShutdownPCEvent &m_shutdownPC;
};
