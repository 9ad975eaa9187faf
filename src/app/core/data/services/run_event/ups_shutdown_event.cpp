#include "app/core/data/services/run_event/ups_shutdown_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

void UpsShutdownEvent::queueCancelShutdown()
{
    queueUpsCommand([this] { m_ups.cancelShutdown(); });
}
