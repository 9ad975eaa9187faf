/*
 * Queues the quick test and finishes at once, without waiting for the write.
 */
#include "app/core/data/services/run_event/quick_test_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> QuickTestEvent::call()
{
    queueUpsCommand([this] { m_ups.runQuickTest(); });
    co_return;
}
