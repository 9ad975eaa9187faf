#include "app/core/data/services/run_event/restart_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> RestartUPSEvent::call()
{
    queueUpsCommand([this] { m_ups.restart(1, 1); });
    co_return;
}

QCoro::Task<void> RestartUPSEvent::cancel()
{
    queueCancelShutdown();
    co_return;
}
