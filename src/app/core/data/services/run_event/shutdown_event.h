#pragma once

#include "app/core/data/services/run_event/base_event.h"
#include "app/core/data/services/run_event/system_shutdown_command.h"
#include "app/utils/event_type.h"

// An action that switches the computer or the UPS off. By default its cancel
// takes a scheduled computer shutdown back ("shutdown -c").
class ShutdownEvent : public BaseEvent
{
public:
    explicit ShutdownEvent(SystemShutdownCommand command = SystemShutdownCommand()) : m_command(command) {}

    // Throws ShutdownCommandError when `shutdown -c` fails.
    QCoro::Task<void> cancel() override;

    virtual EventType emitted() const = 0;
    // Whether the action schedules the computer's own shutdown.
    virtual bool shutsComputerDown() const = 0;

protected:
    SystemShutdownCommand m_command;
};
