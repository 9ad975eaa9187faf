#include "app/core/data/services/ups_serial/ups_serial_service.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/models/status_model.h"

#include <qcoro/qcorotimer.h>
#include <QPointer>

QCoro::Task<StatusModel> UpsSerialService::getStatusAt(std::chrono::steady_clock::time_point due)
{
    const QPointer<UpsSerialService> self(this);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    if (wait.count() > 0) {
        QCoro::Task<> pause = QCoro::sleepFor(wait);
        co_await pause;
    }
    if (!self)
        throw UPSNotConnectedError();
    QCoro::Task<StatusModel> reading = getStatus();
    co_return co_await reading;
}
