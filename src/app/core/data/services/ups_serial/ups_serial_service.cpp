#include "app/core/data/services/ups_serial/ups_serial_service.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "platform/timing/sleep_until.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

namespace {

QCoro::Task<void> askAt(QPointer<UpsSerialService> self, std::chrono::steady_clock::time_point due,
                        std::function<void(Outcome<StatusModel>)> done)
{
    std::optional<Outcome<StatusModel>> outcome;
    try {
        // Always through the event loop, even with `due` passed: the caller
        // is still in requestStatusAt.
        QCoro::Task<> pause = due > std::chrono::steady_clock::now() ? sleepUntil(due)
                                                                      : QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await pause;
        if (!self)
            throw UPSNotConnectedError();
        QCoro::Task<StatusModel> reading = self->getStatus();
        outcome.emplace(Outcome<StatusModel>::of(co_await reading));
    } catch (...) {
        outcome.emplace(Outcome<StatusModel>::failed(std::current_exception()));
    }
    done(std::move(*outcome));
}

} // namespace

void UpsSerialService::requestStatusAt(std::chrono::steady_clock::time_point due,
                                       std::function<void(Outcome<StatusModel>)> done)
{
    askAt(QPointer<UpsSerialService>(this), due, std::move(done)); // runs detached
}
