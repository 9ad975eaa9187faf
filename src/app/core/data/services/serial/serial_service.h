#pragma once

#include "platform/async/outcome.h"
#include "platform/timing/wall_deadline.h"

#include <QFuture>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

// One open port shared by several callers without interleaving: every
// exchange goes through a first-in-first-out queue.
class SerialService
{
public:
    virtual ~SerialService() = default;

    // Queues the command and completes with the reply (without its CR).
    // Failures of the exchange, and a full queue, are passed on.
    virtual QCoro::Task<QString> sendAndRead(QString command) = 0;
    // As sendAndRead, the command written at `due` (at once when it has
    // passed), the wait being the link thread's own. Commands given during
    // the wait go ahead of it. The reply or its failure is handed to `done`
    // on the caller's thread, never before this returns; `done` holds
    // whatever has to outlive the wait. Throws at once, calling nothing,
    // when the port is already closed.
    virtual void sendAndReadAt(QString command, WallDeadline due,
                               std::function<void(Outcome<QString>)> done) = 0;
    // Queues the command and returns at once; a full queue (StateError) is
    // its only failure here. The returned future finishes once the command
    // has been written, or fails (the port closed before its turn, a failed
    // write); nobody has to wait for it.
    virtual QFuture<void> send(QString command) = 0;
    // Closes the port. Exchanges still queued fail without touching it.
    virtual void dispose() = 0;
};
