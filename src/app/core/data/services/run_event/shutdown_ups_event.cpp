#include "app/core/data/services/run_event/shutdown_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> ShutdownUPSEvent::call()
{
    callWithMinutes(minutes);
    co_return;
}

void ShutdownUPSEvent::callWithMinutes(double delayMinutes)
{
    queueUpsCommand([this, delayMinutes] { m_ups.shutdown(delayMinutes); });
}

QCoro::Task<void> ShutdownUPSEvent::cancel()
{
    queueCancelShutdown();
    co_return;
}
