/*
 * Stands in for the UPS link by turning each command into a line of text in `commands`. Commands
 * pass through queue(), which refuses them while `connected` is false, and lastCommandWritten()
 * then reports how the write went. A failed write does not take its command off the list.
 */
#pragma once

#include "app/core/data/errors/ups_command_not_sent_error.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "app/core/models/status_model.h"
#include "platform/errors/argument_error.h"

#include <QStringList>

#include <qcoro/qcorotimer.h>

// Records the commands handed to the UPS link, as "name arguments". Checks
// arguments and the connection the way the link does, before anything is
// queued.
class FakeUpsSerialService : public UpsSerialService
{
public:
    // As a coroutine, it delivers the connection error when the task is awaited, whereas the
    // command methods throw straight from the call.
    QCoro::Task<StatusModel> getStatus() override
    {
        ensureConnected();
        co_return StatusModel{};
    }
    QCoro::Task<std::optional<SpecsModel>> getSpecs() override
    {
        ensureConnected();
        co_return specs;
    }

    void runQuickTest() override { queue(QStringLiteral("T")); }
    void runTest(int minutes) override
    {
        // Comes before the connection check, so runTest(0) on a lost link throws ArgumentError,
        // not UPSNotConnectedError.
        if (minutes < 1 || minutes > 99)
            throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between 1 and 99"));
        queue(QStringLiteral("T %1").arg(minutes));
    }
    void runLowBatteryTest() override { queue(QStringLiteral("TL")); }
    void shutdown(double minutes) override
    {
        // Both limits are allowed; shutdown(0.5) is recorded as "S 0.5" and shutdown(2) as "S 2".
        if (minutes < 0.2 || minutes > 10)
            throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between .2 and 10"));
        queue(QStringLiteral("S %1").arg(minutes));
    }
    void restart(double minutesToShutdown, double minutesToTurnOn) override
    {
        queue(QStringLiteral("S %1 R %2").arg(minutesToShutdown).arg(minutesToTurnOn));
    }
    void cancelTest() override { queue(QStringLiteral("CT")); }
    void cancelShutdown() override { queue(QStringLiteral("C")); }
    void toggleBeep() override { queue(QStringLiteral("Q")); }

    // With `writeFails`, every command queued is taken as never written;
    // each write takes `writeDelay` (real time) to be done.
    QCoro::Task<void> lastCommandWritten() override
    {
        if (writeDelay.count() > 0) {
            QCoro::Task<void> writing = QCoro::sleepFor(writeDelay);
            co_await writing;
        }
        // Read after the delay, so a test can still change it while the write is pending. With no
        // commands, value(-1) gives an empty string instead of reading out of range.
        if (writeFails)
            throw UPSCommandNotSentError(commands.value(commands.size() - 1), QStringLiteral("Failed to write port"));
        co_return;
    }

    QCoro::Task<void> connectToUps() override { co_return; }
    bool isConnected() const override { return connected; }

    QStringList commands;
    bool connected = true;
    bool writeFails = false;
    std::chrono::milliseconds writeDelay{0};
    std::optional<SpecsModel> specs = SpecsModel{12.0};

private:
    void ensureConnected() const
    {
        if (!connected)
            throw UPSNotConnectedError();
    }
    void queue(const QString &command)
    {
        // Checked first, so a refused command leaves no trace in `commands`.
        ensureConnected();
        commands.append(command);
    }
};
