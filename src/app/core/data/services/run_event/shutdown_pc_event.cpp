/*
 * Hands a whole-minute delay to the system command and waits for its exit.
 */
#include "app/core/data/services/run_event/shutdown_pc_event.h"

QCoro::Task<void> ShutdownPCEvent::callWithMinutes(int delayMinutes)
{
    co_await m_command.schedule(delayMinutes);
}
