/*
 * Hands the low-battery test to queueUpsCommand and completes without waiting for the test's
 * outcome.
 */
#include "app/core/data/services/run_event/low_battery_test_event.h"

#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

QCoro::Task<void> LowBatteryTestEvent::call()
{
    queueUpsCommand([this] { m_ups.runLowBatteryTest(); });
    co_return;
}
