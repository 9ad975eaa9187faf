#include "app/core/data/services/serial/implements/serial_service_impl.h"

#include "platform/async/settled.h"
#include "platform/errors/state_error.h"
#include "platform/timing/sleep_until.h"

#include <QPromise>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcUpsDiscovery, "vantelo.ups.discovery")

namespace {

constexpr int supportedVendors[] = {0x0403, 0x0483};
constexpr int supportedProducts[] = {0x6001, 0x5740};

} // namespace

SerialServiceImpl::SerialServiceImpl(std::shared_ptr<SerialPort> port) : m_port(std::move(port)) {}

SerialServiceImpl::~SerialServiceImpl()
{
    dispose();
}

bool SerialServiceImpl::isSupportedDevice(const PortInfo &port)
{
    return std::find(std::begin(supportedVendors), std::end(supportedVendors), port.vendorId)
               != std::end(supportedVendors)
        && std::find(std::begin(supportedProducts), std::end(supportedProducts), port.productId)
               != std::end(supportedProducts);
}

bool SerialServiceImpl::isIdentification(const QString &reply)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(#\s+Corvane Quellin - VORANT\s+\d+\.\d+\.\d+(\.\d+)?)")));
    return pattern.match(reply).hasMatch();
}

QCoro::Task<std::shared_ptr<SerialServiceImpl>> SerialServiceImpl::find(std::shared_ptr<UpsSerialBindings> bindings,
                                                                         std::shared_ptr<SerialWorker> worker)
{
    const QList<PortInfo> ports = SerialPort::listPorts(*bindings);
    for (const PortInfo &info : ports) {
        if (!isSupportedDevice(info))
            continue;
        std::shared_ptr<SerialPort> port;
        try {
            port = std::make_shared<SerialPort>(info.portName, bindings, worker);
            QCoro::Task<QString> exchange = port->sendAndRead(QString::fromLatin1(IdentificationCommand));
            const QString reply = co_await exchange;
            if (isIdentification(reply))
                co_return std::make_shared<SerialServiceImpl>(std::move(port));
        } catch (const std::exception &e) {
            qCWarning(lcUpsDiscovery).noquote() << "error: " + QString::fromLocal8Bit(e.what());
        }
        if (port)
            port->dispose();
    }
    co_return std::shared_ptr<SerialServiceImpl>();
}

QCoro::Task<QString> SerialServiceImpl::sendAndRead(QString command)
{
    const std::shared_ptr<SerialPort> port = m_port;
    std::function<QCoro::Task<QString>()> job = [port, command]() -> QCoro::Task<QString> {
        // A port dropped while this waited is not touched again.
        if (port->isDisposed())
            throw StateError(QStringLiteral("Port is not open"));
        QCoro::Task<QString> exchange = port->sendAndRead(command);
        co_return co_await exchange;
    };
    QCoro::Task<QString> queued = m_scheduler.call<QString>(std::move(job));
    co_return co_await queued;
}

void SerialServiceImpl::sendAndReadAt(QString command, WallDeadline due,
                                      std::function<void(Outcome<QString>)> done)
{
    // With the queue idle, the exchange waits for its time on the link thread
    // rather than in the queue: the caller's thread sleeps until the reply,
    // and a command queued meanwhile is written first, on that same thread.
    // Otherwise it waits here and then takes its turn in the queue.
    const bool queueBusy = m_scheduler.isRunning() || m_scheduler.waitingCount() > 0;
    if (queueBusy || due.hasCome()) {
        if (m_port->isDisposed())
            throw StateError(QStringLiteral("Port is not open"));
        _sendAndReadInTurn(this, std::move(command), due, std::move(done)); // runs detached
        return;
    }
    m_port->sendAndReadThen(std::move(command), due, std::move(done));
}

// Holds the service through `done`, which the caller gave what must outlive
// the wait.
QCoro::Task<void> SerialServiceImpl::_sendAndReadInTurn(SerialServiceImpl *self, QString command,
                                                        WallDeadline due,
                                                        std::function<void(Outcome<QString>)> done)
{
    // Even with its time come, `done` waits for the event loop: the caller
    // is still in sendAndReadAt.
    QCoro::Task<> pause = sleepUntilLater(due);
    co_await pause;
    QCoro::Task<Outcome<QString>> queued = settled(self->sendAndRead(std::move(command)));
    done(co_await queued);
}

QFuture<void> SerialServiceImpl::send(QString command)
{
    const std::shared_ptr<SerialPort> port = m_port;
    auto written = std::make_shared<QPromise<void>>();
    written->start();
    QFuture<void> future = written->future();
    m_scheduler.enqueue([port, command, written]() -> QCoro::Task<void> {
        try {
            if (port->isDisposed())
                throw StateError(QStringLiteral("Port is not open"));
            QCoro::Task<void> sending = port->send(command);
            co_await sending;
        } catch (...) {
            written->setException(std::current_exception());
        }
        written->finish();
    });
    return future;
}

void SerialServiceImpl::dispose()
{
    m_port->dispose();
}

QString SerialServiceImpl::portName() const
{
    return m_port->portName();
}
