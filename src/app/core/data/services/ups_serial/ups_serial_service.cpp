#include "app/core/data/services/ups_serial/ups_serial_service.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/models/status_model.h"
#include "platform/timing/sleep_until.h"

#include <QPointer>

QCoro::Task<StatusModel> UpsSerialService::getStatusAt(std::chrono::steady_clock::time_point due)
{
    const QPointer<UpsSerialService> self(this);
    QCoro::Task<> pause = sleepUntil(due);
    co_await pause;
    if (!self)
        throw UPSNotConnectedError();
    QCoro::Task<StatusModel> reading = getStatus();
    co_return co_await reading;
}
