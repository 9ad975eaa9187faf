#include "app/core/data/services/run_event/shutdown_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> ShutdownUPSEvent::call()
{
    UpsSerialService &ups = m_ups;
    const double delay = minutes;
    QCoro::Task<void> delivered = deliverUpsCommand(ups, [&ups, delay] { ups.shutdown(delay); });
    co_await delivered;
}

void ShutdownUPSEvent::callWithMinutes(double delayMinutes)
{
    queueUpsCommand([this, delayMinutes] { m_ups.shutdown(delayMinutes); });
}

QCoro::Task<void> ShutdownUPSEvent::cancel()
{
    QCoro::Task<void> cancelled = cancelUpsShutdown();
    co_await cancelled;
}
