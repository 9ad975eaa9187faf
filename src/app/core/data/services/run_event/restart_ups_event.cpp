/*
 * Sends the restart and its cancel as awaited UPS commands, so an undelivered one fails the
 * caller's await.
 */
#include "app/core/data/services/run_event/restart_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> RestartUPSEvent::call()
{
    // The lambda captures this reference, not the event.
    UpsSerialService &ups = m_ups;
    QCoro::Task<void> delivered = deliverUpsCommand(ups, [&ups] { ups.restart(1, 1); });
    co_await delivered;
}

QCoro::Task<void> RestartUPSEvent::cancel()
{
    QCoro::Task<void> cancelled = cancelUpsShutdown();
    co_await cancelled;
}
