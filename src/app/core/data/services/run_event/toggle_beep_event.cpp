#include "app/core/data/services/run_event/toggle_beep_event.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/run_event/queue_ups_command.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

bool ToggleBeepEvent::isBeeperOn() const
{
    const std::optional<StatusModel> last = m_status.lastStatus();
    return !(last && (last->status & StatusModel::BeeperOffBit));
}

QCoro::Task<void> ToggleBeepEvent::call()
{
    const std::optional<bool> target = targetState;
    targetState.reset();
    if (!m_ups.isConnected())
        throw UPSNotConnectedError();
    if (target && *target == isBeeperOn())
        co_return;
    // Waits for the write: what is recorded of the toggle is what reached
    // the UPS. Nothing of this event is touched once the toggle is handed
    // over (the beeper button's event may be gone by then).
    QCoro::Task<void> delivered = deliverUpsCommand(m_ups, [this] { m_ups.toggleBeep(); });
    co_await delivered;
}
