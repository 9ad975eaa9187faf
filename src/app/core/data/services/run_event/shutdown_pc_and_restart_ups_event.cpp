/*
 * Supplies the UPS step that the base class runs once the computer's shutdown is scheduled.
 */
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

void ShutdownPCAndRestartUPSEvent::queueUpsPart()
{
    m_ups.restart(upsDelayMinutes, 1);
}
