/*
 * Offers two ways to hand over a command: one drops a UPSException thrown by the call itself, the
 * other also awaits the write and lets errors through.
 */
#include "app/core/data/services/run_event/queue_ups_command.h"

#include "app/core/data/errors/ups_exception.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

void queueUpsCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const UPSException &) {
    }
}

QCoro::Task<void> deliverUpsCommand(UpsSerialService &ups, std::function<void()> command)
{
    command();
    QCoro::Task<void> written = ups.lastCommandWritten();
    co_await written;
}
