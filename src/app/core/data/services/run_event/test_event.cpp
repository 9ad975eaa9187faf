/*
 * Queues the test's cancel and finishes without waiting for the write.
 */
#include "app/core/data/services/run_event/test_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> TestEvent::cancel()
{
    queueUpsCommand([this] { m_ups.cancelTest(); });
    co_return;
}
