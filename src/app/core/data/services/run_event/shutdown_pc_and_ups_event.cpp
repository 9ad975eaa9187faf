/*
 * Supplies the UPS step, run by the base class after the computer's shutdown is scheduled.
 */
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

void ShutdownPCAndUPSEvent::queueUpsPart()
{
    m_ups.shutdown(upsDelayMinutes);
}
