/*
 * Supplies the default requestStatusAt() for services that do not override it: a detached
 * coroutine sleeps until the deadline, asks getStatus() and hands the outcome to `done`. A service
 * destroyed during the sleep yields UPSNotConnectedError instead.
 */
#include "app/core/data/services/ups_serial/ups_serial_service.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "platform/async/settled.h"
#include "platform/timing/sleep_until.h"

#include <QPointer>

namespace {

// Parameters are taken by value because the coroutine goes on after requestStatusAt() has
// returned.
QCoro::Task<void> askAt(QPointer<UpsSerialService> self, WallDeadline due,
                        std::function<void(Outcome<StatusModel>)> done)
{
    // Even with `due` passed: the caller is still in requestStatusAt.
    QCoro::Task<> pause = sleepUntilLater(due);
    co_await pause;
    if (!self) {
        done(Outcome<StatusModel>::failed(std::make_exception_ptr(UPSNotConnectedError())));
        co_return;
    }
    QCoro::Task<Outcome<StatusModel>> reading = settled(self->getStatus());
    done(co_await reading);
}

} // namespace

void UpsSerialService::requestStatusAt(WallDeadline due,
                                       std::function<void(Outcome<StatusModel>)> done)
{
    askAt(QPointer<UpsSerialService>(this), due, std::move(done)); // runs detached
}
