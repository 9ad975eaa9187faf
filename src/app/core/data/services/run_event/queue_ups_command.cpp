#include "app/core/data/services/run_event/queue_ups_command.h"

#include "app/core/data/errors/ups_exception.h"

void queueUpsCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const UPSException &) {
    }
}
