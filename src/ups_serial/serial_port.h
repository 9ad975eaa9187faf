#pragma once

#include "platform/async/outcome.h"
#include "ups_serial/port_info.h"
#include "ups_serial/serial_worker.h"
#include "ups_serial/ups_serial_bindings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// One open serial port: writes a command followed by CR, paced one character
// every 10 ms, and reads replies up to the next CR. The blocking library calls
// run on the link's own worker thread (a command and its reply in one call);
// everything else runs on the caller's event loop. Writing a command first
// discards every byte not yet read, so each reply answers its own command.
//
// Errors: the constructor throws ArgumentError / StateError / FileSystemError /
// std::runtime_error for the library's open results; send throws
// std::runtime_error("Failed to write port"); reads throw
// StateError("Port is not open") when the device is gone (or the port was
// disposed meanwhile) and TimeoutError("Failed to read port") when nothing
// arrives in time. A library that cannot be loaded fails the call with the
// loader's message.
class SerialPort
{
public:
    static constexpr int Baud = 2400;
    static constexpr unsigned ReadTimeoutMs = 500;
    static constexpr unsigned WriteTimeoutMs = 500;
    static constexpr int BufferSize = 1024;
    static constexpr char Terminator = 13;
    // Bytes kept while waiting for a CR; a device that sends more without one
    // is talking nonsense.
    static constexpr int MaxRemainder = 4096;
    static constexpr int CharacterPauseMs = 10;

    // A port given no worker runs its calls on one of its own.
    SerialPort(const QString &portName, std::shared_ptr<UpsSerialBindings> bindings,
               std::shared_ptr<SerialWorker> worker = std::make_shared<SerialWorker>());
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    QString portName() const;

    QCoro::Task<void> send(QString text);
    // With `notBefore`, the command is written once it has come, the wait
    // being the worker thread's own; calls given meanwhile go ahead of it.
    QCoro::Task<QString> sendAndRead(QString text,
                                     std::optional<WallDeadline> notBefore = std::nullopt);
    // As sendAndRead, the reply or its failure handed to `done` on the
    // caller's thread, never before this returns: what the status poll uses.
    // On a disposed port it throws StateError("Port is not open") at once
    // and never calls `done`.
    void sendAndReadThen(QString text, std::optional<WallDeadline> notBefore,
                         std::function<void(Outcome<QString>)> done);

    // Closes the port. A library call still running in a worker is waited for:
    // the port is closed as soon as it returns; an exchange still waiting for
    // its time ends at once, unwritten. Later calls fail with
    // "Port is not open" without touching the library.
    void dispose();
    bool isDisposed() const;

    // The ports the library lists now, in its order.
    static QList<PortInfo> listPorts(UpsSerialBindings &bindings);

private:
    struct State;

    std::shared_ptr<State> m_state;
};
