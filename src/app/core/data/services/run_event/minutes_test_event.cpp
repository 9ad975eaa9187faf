/*
 * Queues the test with a copy of the minutes and finishes without waiting for the write.
 */
#include "app/core/data/services/run_event/minutes_test_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> MinutesTestEvent::call()
{
    const int m = minutes;
    queueUpsCommand([this, m] { m_ups.runTest(m); });
    co_return;
}
