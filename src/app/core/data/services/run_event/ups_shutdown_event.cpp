/*
 * Gives the subclasses one awaited UPS cancel, so a failed write surfaces in their own cancel.
 */
#include "app/core/data/services/run_event/ups_shutdown_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> UpsShutdownEvent::cancelUpsShutdown()
{
    UpsSerialService &ups = m_ups;
    QCoro::Task<void> delivered = deliverUpsCommand(ups, [&ups] { ups.cancelShutdown(); });
    co_await delivered;
}
