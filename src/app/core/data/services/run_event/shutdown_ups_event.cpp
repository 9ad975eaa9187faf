/*
 * Both calls send the same UPS command and wait for its write; they differ only in where the delay
 * comes from.
 */
#include "app/core/data/services/run_event/shutdown_ups_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> ShutdownUPSEvent::call()
{
    UpsSerialService &ups = m_ups;
    // Copied before the command is built, so the lambda depends neither on the event nor on a
    // later change of the field.
    const double delay = minutes;
    QCoro::Task<void> delivered = deliverUpsCommand(ups, [&ups, delay] { ups.shutdown(delay); });
    co_await delivered;
}

QCoro::Task<void> ShutdownUPSEvent::callWithMinutes(double delayMinutes)
{
    UpsSerialService &ups = m_ups;
    QCoro::Task<void> delivered = deliverUpsCommand(ups, [&ups, delayMinutes] { ups.shutdown(delayMinutes); });
    co_await delivered;
}

QCoro::Task<void> ShutdownUPSEvent::cancel()
{
    QCoro::Task<void> cancelled = cancelUpsShutdown();
    co_await cancelled;
}
