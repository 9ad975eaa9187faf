#pragma once

#include "app/core/models/specs_model.h"
#include "app/core/models/status_model.h"
#include "platform/async/outcome.h"
#include "platform/timing/wall_deadline.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// The one owner of the UPS connection: finds the UPS, publishes whether it is
// connected and sends every UPS command.
//
// Errors: operations throw the UPSException family (UPSNotConnectedError while
// no port is held, UPSResponseNotRecognizedError for an unrecognised status
// reply), ArgumentError for an argument out of range, or the port's own errors.
// The commands without a reply throw synchronously, before anything is sent,
// when the argument is out of range, when no port is held, or when the port's
// queue refuses the command (which also drops the port); a failure of the
// write itself is not reported to them. Callers from slots or timers must
// catch.
class UpsSerialService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~UpsSerialService() override = default;

    // "Q1": the current reading.
    virtual QCoro::Task<StatusModel> getStatus() = 0;
    // "Q1" asked at `due` (at once when it has passed), the reading or its
    // failure (as getStatus() throws it) handed to `done` on this thread,
    // never before this returns. The link's own thread waits for `due` where
    // it can, so the caller's thread sleeps until the reply; here, a timer
    // of the caller's thread, then getStatus().
    virtual void requestStatusAt(WallDeadline due,
                                 std::function<void(Outcome<StatusModel>)> done);
    // "F": the rating, or none when the reply is not recognised.
    virtual QCoro::Task<std::optional<SpecsModel>> getSpecs() = 0;

    virtual void runQuickTest() = 0;                 // "T"
    virtual void runTest(int minutes) = 0;           // "T" + minutes (1..99) as two digits
    virtual void runLowBatteryTest() = 0;            // "TL"
    virtual void shutdown(double minutes) = 0;       // "S" + delay, 0.2..10 minutes
    // "S" + delay + "R" + restore minutes as four digits.
    virtual void restart(double minutesToShutdown, double minutesToTurnOn) = 0;
    virtual void cancelTest() = 0;                   // "CT"
    virtual void cancelShutdown() = 0;               // "C"
    virtual void toggleBeep() = 0;                   // "Q"

    // Completes once the command last handed to one of the commands above
    // has been written to the port; throws UPSCommandNotSentError when it
    // was not (the port went, or the write failed, first). Call it right
    // after that command, before anything else can hand over another.
    // Completes at once when there is nothing to wait for.
    virtual QCoro::Task<void> lastCommandWritten() { co_return; }

    // Looks for the UPS until a port answers the identification; returns at
    // once when connected. Only one search runs at a time.
    virtual QCoro::Task<void> connectToUps() = 0;

    // Whether a UPS port is held now.
    virtual bool isConnected() const = 0;

signals:
    // The connection stream: every change of the connection state. The first
    // listener to attach while none is attached also receives the current
    // state, delivered from the event loop right after it connects.
    void connectionStateChanged(bool connected);
};
