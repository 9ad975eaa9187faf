/*
 * Cancels by awaiting the system command, whose error reaches the caller unchanged.
 */
#include "app/core/data/services/run_event/shutdown_event.h"

QCoro::Task<void> ShutdownEvent::cancel()
{
    co_await m_command.cancel();
}
