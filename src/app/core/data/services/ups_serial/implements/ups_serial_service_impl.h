#pragma once

#include "app/core/data/services/serial/implements/serial_service_impl.h"
#include "app/core/data/services/ups_serial/implements/first_state_delivery.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "ups_serial/ups_serial_bindings.h"

#include <QPointer>

#include <memory>

// Keeps looking for the UPS (discovery passes 1 s apart) until a port answers
// the identification, sends every command through that port's queue and drops
// the port, to look again, once exchanges keep failing: the seventh failed
// exchange in a row drops it, as does a refused command. After a
// drop the link is down until a status reply is recognised again.
class UpsSerialServiceImpl final : public UpsSerialService
{
    Q_OBJECT

public:
    // Failed exchanges tolerated before the port is dropped.
    static constexpr int MaxTolerableErrors = 6;

    // Both start discovery at once, without waiting for it. The first uses the
    // native library (libups_serial.so, found through the run path).
    explicit UpsSerialServiceImpl(QObject *parent = nullptr);
    explicit UpsSerialServiceImpl(std::shared_ptr<UpsSerialBindings> bindings, QObject *parent = nullptr);
    ~UpsSerialServiceImpl() override;

    QCoro::Task<StatusModel> getStatus() override;
    void requestStatusAt(WallDeadline due,
                         std::function<void(Outcome<StatusModel>)> done) override;
    QCoro::Task<std::optional<SpecsModel>> getSpecs() override;
    void runQuickTest() override;
    void runTest(int minutes) override;
    void runLowBatteryTest() override;
    void shutdown(double minutes) override;
    void restart(double minutesToShutdown, double minutesToTurnOn) override;
    void cancelTest() override;
    void cancelShutdown() override;
    void toggleBeep() override;
    QCoro::Task<void> lastCommandWritten() override;
    QCoro::Task<void> connectToUps() override;
    bool isConnected() const override;

    // Command texts, exposed for the command tests.
    static QString testCommand(int minutes);
    static QString shutdownCommand(double minutes);
    static QString restartCommand(double minutesToShutdown, double minutesToTurnOn);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    std::shared_ptr<SerialService> _ensureConnected() const;
    // The reply, or none after a tolerated failure (already counted).
    QCoro::Task<std::optional<QString>> _exchange(QString command);
    // The reading a status reply (none: a tolerated failure) on `serial`
    // stands for; an unrecognised one is counted while the service is there.
    static StatusModel _statusFrom(const QPointer<UpsSerialServiceImpl> &self,
                                   const std::shared_ptr<SerialService> &serial, const std::optional<QString> &reply);
    // As _statusFrom, for an exchange's outcome: a failure counted, the
    // failure that drops the port passed on.
    static Outcome<StatusModel> _statusOutcome(const QPointer<UpsSerialServiceImpl> &self,
                                               const std::shared_ptr<SerialService> &serial, Outcome<QString> reply);
    QCoro::Task<QString> _send(QString command);
    void _sendSync(const QString &command);
    // Counts a failed exchange on `serial`; drops the port and rethrows
    // `failure` once too many have failed.
    void _countFailure(const std::shared_ptr<SerialService> &serial, std::exception_ptr failure);
    // A good exchange on `serial` (a reply, a recognised status) clears the
    // count: only failures in a row drop the port.
    void _countSuccess(const std::shared_ptr<SerialService> &serial);
    void _handleError();
    void setSerial(std::shared_ptr<SerialService> serial);
    // Tells a change of isConnected() since `before`.
    void tellConnectionState(bool before);

    std::shared_ptr<UpsSerialBindings> m_bindings;
    // Every port of the link, found or tried, runs its blocking calls here.
    std::shared_ptr<SerialWorker> m_worker = std::make_shared<SerialWorker>();
    std::shared_ptr<SerialService> _serial;
    // The write of the command last handed over, and its text.
    std::optional<QFuture<void>> m_lastWrite;
    QString m_lastCommand;
    int m_errorCounter = 0;
    QString m_lastDiscoveryError;
    bool m_connecting = false;
    // Dropped for failing: the port found again counts as connected only
    // from its first recognised status reply.
    bool m_awaitingStatus = false;
    FirstStateDelivery m_firstState;
};
