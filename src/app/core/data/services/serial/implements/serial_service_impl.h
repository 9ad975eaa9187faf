#pragma once

#include "app/core/data/services/serial/serial_service.h"
#include "app/utils/scheduler.h"
#include "ups_serial/serial_port.h"
#include "ups_serial/ups_serial_bindings.h"

#include <QLoggingCategory>

#include <memory>

// Developer log of port discovery ("error: " lines).
Q_DECLARE_LOGGING_CATEGORY(lcUpsDiscovery)

// The UPS's port with its request queue, and the discovery that finds it.
class SerialServiceImpl final : public SerialService
{
public:
    static constexpr const char *IdentificationCommand = "I";

    explicit SerialServiceImpl(std::shared_ptr<SerialPort> port);
    ~SerialServiceImpl() override;

    // One discovery pass: tries, in the library's order, every port with a
    // supported USB id, and keeps the first whose device answers the
    // identification. Ports tried and not kept are closed; failures on one port
    // are logged ("error: " + text) and the pass goes on. A failure of the
    // listing itself is thrown. Null when no port answered. The ports opened
    // run their calls on `worker`.
    static QCoro::Task<std::shared_ptr<SerialServiceImpl>> find(
        std::shared_ptr<UpsSerialBindings> bindings,
        std::shared_ptr<SerialWorker> worker = std::make_shared<SerialWorker>());

    static bool isSupportedDevice(const PortInfo &port);
    static bool isIdentification(const QString &reply);

    QCoro::Task<QString> sendAndRead(QString command) override;
    void sendAndReadAt(QString command, WallDeadline due,
                       std::function<void(Outcome<QString>)> done) override;
    QFuture<void> send(QString command) override;
    void dispose() override;

    QString portName() const;

private:
    // At `due` (a queue found busy), then in turn after the queue's jobs.
    static QCoro::Task<void> _sendAndReadInTurn(SerialServiceImpl *self, QString command,
                                                WallDeadline due,
                                                std::function<void(Outcome<QString>)> done);

    Scheduler m_scheduler;
    std::shared_ptr<SerialPort> m_port;
};
