/*
 * Holds at most one serial port and runs the UPS commands through it. connectToUps() repeats
 * discovery passes until one yields a port, which setSerial() installs, announcing any change of
 * state. Requests with a reply feed one failure counter, while commands without a reply go through
 * _sendSync(), which keeps the write for lastCommandWritten(). A drop in _handleError() starts the
 * search again. Coroutines and callbacks may outlive the service, so code that resumes after a
 * wait tests a QPointer before touching members.
 */
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"

#include "app/core/data/errors/ups_command_not_sent_error.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/errors/ups_response_not_recognized_error.h"
#include "app/core/models/status_model.h"
#include "platform/errors/argument_error.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <cmath>

namespace {

constexpr auto retryInterval = std::chrono::seconds(1);

bool inRange(double value, double low, double high)
{
    return value >= low && value <= high; // false for NaN
}

// Delay in minutes as the UPS takes it: below one minute "." and tenths,
// otherwise two digits. Tenths are rounded half away from zero; a value that
// rounds to ten tenths becomes "01", never ".0" (which would mean "now").
QString delayText(double minutes, bool roundWholeMinutes)
{
    if (minutes < 1) {
        // 0.25 gives 2.5, rounded to 3 and sent as ".3"; 0.96 gives 9.6, rounded to 10, which
        // leaves the tenths form for "01".
        const long tenths = std::lround(minutes * 10);
        if (tenths < 10)
            return QStringLiteral(".%1").arg(tenths);
        return QStringLiteral("01");
    }
    // The flag matters only from one minute up: 2.7 becomes "03" when rounded and "02" when cut.
    const long whole = roundWholeMinutes ? std::lround(minutes) : static_cast<long>(minutes);
    return QStringLiteral("%1").arg(whole, 2, 10, QLatin1Char('0'));
}

} // namespace

UpsSerialServiceImpl::UpsSerialServiceImpl(QObject *parent)
    : UpsSerialServiceImpl(std::make_shared<NativeUpsSerialBindings>(), parent)
{
}

UpsSerialServiceImpl::UpsSerialServiceImpl(std::shared_ptr<UpsSerialBindings> bindings, QObject *parent)
    : UpsSerialService(parent), m_bindings(std::move(bindings))
{
    // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
    // without its task object.
    connectToUps();
}

UpsSerialServiceImpl::~UpsSerialServiceImpl()
{
    // Only a port already held is disposed of here. A search still under way finds its QPointer
    // null when it resumes and disposes of its own find.
    if (_serial)
        _serial->dispose();
}

bool UpsSerialServiceImpl::isConnected() const
{
    // After a drop, holding a port is not enough: the flag keeps the link down until _statusFrom()
    // clears it.
    return _serial != nullptr && !m_awaitingStatus;
}

void UpsSerialServiceImpl::connectNotify(const QMetaMethod &signal)
{
    if (signal != QMetaMethod::fromSignal(&UpsSerialService::connectionStateChanged))
        return;
    if (receivers(SIGNAL(connectionStateChanged(bool))) != 1)
        return;
    // The first listener hears the current state, from the event loop.
    m_firstState.schedule(this, [this] { emit connectionStateChanged(isConnected()); });
}

void UpsSerialServiceImpl::setSerial(std::shared_ptr<SerialService> serial)
{
    // Taken before the swap, as isConnected() depends on the port. A port found while a status is
    // awaited goes from false to false, so nothing is announced yet.
    const bool before = isConnected();
    _serial = std::move(serial);
    tellConnectionState(before);
}

void UpsSerialServiceImpl::tellConnectionState(bool before)
{
    if (isConnected() == before)
        return;
    // Cancelled before the emit, so that a first listener still waiting for its queued delivery
    // does not hear the same state twice.
    m_firstState.changed();
    emit connectionStateChanged(isConnected());
}

QCoro::Task<void> UpsSerialServiceImpl::connectToUps()
{
    // Nothing suspends between this check and setting the flag, so a second call on this thread
    // cannot start a parallel search.
    if (_serial || m_connecting)
        co_return;
    m_connecting = true;
    const QPointer<UpsSerialServiceImpl> self(this);
    // Local shared copies keep the bindings and the worker alive for the pass in progress even if
    // the service is destroyed meanwhile.
    const std::shared_ptr<UpsSerialBindings> bindings = m_bindings;
    const std::shared_ptr<SerialWorker> worker = m_worker;
    for (;;) {
        std::shared_ptr<SerialServiceImpl> found;
        QString error;
        try {
            QCoro::Task<std::shared_ptr<SerialServiceImpl>> pass = SerialServiceImpl::find(bindings, worker);
            found = co_await pass;
        } catch (const std::exception &e) {
            // A failed listing ends this pass only; the next one may succeed.
            error = QString::fromLocal8Bit(e.what());
        }
        // The same failure pass after pass (no serial library yet) is logged once.
        if (self && !error.isEmpty() && error != self->m_lastDiscoveryError)
            qCWarning(lcUpsDiscovery).noquote() << "error: " + error;
        // A pass without an exception stores an empty text, so the same failure is logged again if
        // it returns later.
        if (self)
            self->m_lastDiscoveryError = error;
        if (!self) {
            if (found)
                found->dispose();
            co_return;
        }
        if (found) {
            // Cleared before setSerial(), whose signal may run listeners directly: if one of them
            // causes a drop, the new search must not be turned away by this flag.
            m_connecting = false;
            setSerial(std::move(found));
            co_return;
        }
        QCoro::Task<void> pause = QCoro::sleepFor(retryInterval);
        co_await pause;
        if (!self)
            co_return;
    }
}

std::shared_ptr<SerialService> UpsSerialServiceImpl::_ensureConnected() const
{
    // A missing port throws here, before an exchange starts, so it never adds to the failure
    // count.
    if (!_serial)
        throw UPSNotConnectedError();
    return _serial;
}

void UpsSerialServiceImpl::_countFailure(const std::shared_ptr<SerialService> &serial, std::exception_ptr failure)
{
    // A port already dropped (or replaced) says nothing about the current one.
    if (serial != _serial)
        std::rethrow_exception(failure);
    // From zero, six failures in a row raise the counter to 6 and are tolerated; the seventh finds
    // 6 here, drops the port and passes its error on.
    if (m_errorCounter >= MaxTolerableErrors) {
        _handleError();
        std::rethrow_exception(failure);
    }
    ++m_errorCounter;
}

QCoro::Task<std::optional<QString>> UpsSerialServiceImpl::_exchange(QString command)
{
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    const QPointer<UpsSerialServiceImpl> self(this);
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> exchange = serial->sendAndRead(command);
        co_return co_await exchange;
    } catch (...) {
        failure = std::current_exception();
    }
    // With the service gone there is no counter left to touch, so the caller gets the original
    // error.
    if (!self)
        std::rethrow_exception(failure);
    // Throws for a replaced port or for the failure that causes a drop; when it returns, the
    // failure was tolerated and the caller gets no reply.
    _countFailure(serial, failure);
    co_return std::nullopt;
}

void UpsSerialServiceImpl::_countSuccess(const std::shared_ptr<SerialService> &serial)
{
    // A late reply from a port already replaced must not clear the failures of the current one.
    if (serial == _serial)
        m_errorCounter = 0;
}

QCoro::Task<QString> UpsSerialServiceImpl::_send(QString command)
{
    // Remembered before the wait so that the success is credited to the port that was asked, not
    // to one installed meanwhile.
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    const QPointer<UpsSerialServiceImpl> self(this);
    QCoro::Task<std::optional<QString>> exchange = _exchange(std::move(command));
    const std::optional<QString> reply = co_await exchange;
    if (reply && self)
        self->_countSuccess(serial);
    // A tolerated failure comes out as empty text, which getSpecs() then treats as an unrecognised
    // reply.
    co_return reply.value_or(QString());
}

void UpsSerialServiceImpl::_sendSync(const QString &command)
{
    // Cleared first, so that a command failing below does not leave the write of an earlier one to
    // be waited for.
    m_lastWrite.reset();
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    try {
        m_lastWrite = serial->send(command);
        m_lastCommand = command;
    } catch (...) {
        // A refused command drops the port at once, whatever the failure counter says. The
        // exception still reaches the caller.
        _handleError();
        throw;
    }
}

QCoro::Task<void> UpsSerialServiceImpl::lastCommandWritten()
{
    if (!m_lastWrite)
        co_return;
    // Copies: the service may be gone, or have sent another, when this resumes.
    QFuture<void> write = *m_lastWrite;
    const QString command = m_lastCommand;
    QString reason;
    try {
        co_await write;
        write.waitForFinished(); // rethrows the write's error
        // A write cancelled without an exception passes the wait above quietly, so it has to be
        // turned into a reason here.
        if (write.isCanceled())
            reason = QStringLiteral("the request queue went");
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown failure");
    }
    if (!reason.isEmpty())
        throw UPSCommandNotSentError(command, reason);
}

void UpsSerialServiceImpl::_handleError()
{
    if (!_serial)
        return;
    // This copy keeps the port object alive while the member is cleared and listeners are told.
    const std::shared_ptr<SerialService> dropped = _serial;
    m_errorCounter = 0; // the next port starts with a clean record
    dropped->dispose();
    // Must come before the flag below is set: with the flag already up, setSerial() would see "not
    // connected" both before and after, and the drop would not be announced.
    setSerial(nullptr);
    // A device that answers the identification may still refuse its status
    // (the cause of many drops): the link is up again only once a status
    // reply is recognised.
    m_awaitingStatus = true;
    // Needs the port cleared first, since connectToUps() returns at once while one is held.
    connectToUps();
}

QCoro::Task<StatusModel> UpsSerialServiceImpl::getStatus()
{
    // Kept for _statusFrom(), which counts the result only if this port is still the current one.
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    const QPointer<UpsSerialServiceImpl> self(this);
    QCoro::Task<std::optional<QString>> exchange = _exchange(QStringLiteral("Q1"));
    const std::optional<QString> reply = co_await exchange;
    co_return _statusFrom(self, serial, reply);
}

void UpsSerialServiceImpl::requestStatusAt(WallDeadline due,
                                           std::function<void(Outcome<StatusModel>)> done)
{
    const QPointer<UpsSerialServiceImpl> self(this);
    const std::shared_ptr<SerialService> serial = _serial;
    std::optional<Outcome<StatusModel>> refused;
    if (!serial) {
        refused.emplace(Outcome<StatusModel>::failed(std::make_exception_ptr(UPSNotConnectedError())));
    } else {
        try {
            // The callback takes a copy of `done`, because the refusal path below still needs the
            // original when this call throws.
            serial->sendAndReadAt(QStringLiteral("Q1"), due,
                                  [self, serial, done](Outcome<QString> reply) {
                                      done(_statusOutcome(self, serial, std::move(reply)));
                                  });
            return;
        } catch (...) {
            // A refusal is counted like a failed exchange, so it can drop the port too. While
            // tolerated it reaches `done` as UPSResponseNotRecognizedError.
            refused.emplace(_statusOutcome(self, serial, Outcome<QString>::failed(std::current_exception())));
        }
    }
    // Refused at once: still handed over from the event loop.
    QTimer::singleShot(0, [done = std::move(done), outcome = std::move(*refused)]() mutable {
        done(std::move(outcome));
    });
}

StatusModel UpsSerialServiceImpl::_statusFrom(const QPointer<UpsSerialServiceImpl> &self,
                                              const std::shared_ptr<SerialService> &serial,
                                              const std::optional<QString> &reply)
{
    if (!reply)
        throw UPSResponseNotRecognizedError();
    std::optional<StatusModel> reading = StatusModel::parse(*reply);
    if (!reading) {
        // A device that answers garbage is as broken as one that does not
        // answer: count it, so that it is dropped and looked for again.
        auto failure = std::make_exception_ptr(UPSResponseNotRecognizedError());
        if (self)
            self->_countFailure(serial, failure);
        // Reached when the failure was tolerated or the service is gone; otherwise _countFailure()
        // has already thrown the same error.
        std::rethrow_exception(failure);
    }
    if (self)
        self->_countSuccess(serial);
    // Only the port held now can bring the link up again; a late reply from a dropped one must
    // not.
    if (self && serial == self->_serial && self->m_awaitingStatus) {
        self->m_awaitingStatus = false;
        // The flag was set until the line above, so the state before was certainly false.
        self->tellConnectionState(false);
    }
    return *reading;
}

Outcome<StatusModel> UpsSerialServiceImpl::_statusOutcome(const QPointer<UpsSerialServiceImpl> &self,
                                                          const std::shared_ptr<SerialService> &serial,
                                                          Outcome<QString> reply)
{
    return Outcome<StatusModel>::from([&] {
        // Stays empty after a tolerated failure, which _statusFrom() then reports as an
        // unrecognised reply.
        std::optional<QString> text;
        if (reply.ok())
            text = reply.take();
        else if (!self)
            std::rethrow_exception(reply.failure());
        else
            self->_countFailure(serial, reply.failure());
        return _statusFrom(self, serial, text);
    });
}

QCoro::Task<std::optional<SpecsModel>> UpsSerialServiceImpl::getSpecs()
{
    QCoro::Task<QString> exchange = _send(QStringLiteral("F"));
    const QString reply = co_await exchange;
    // Compiled once and searched for anywhere in the reply. Each number needs a decimal point:
    // "12.0" matches, "12" does not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(#BVOLT (\d+\.\d+) (\d+\.\d+) (\d+\.\d+) (\d+\.\d+))"));
    const QRegularExpressionMatch match = pattern.match(reply);
    if (!match.hasMatch())
        co_return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok)
            co_return std::nullopt;
    }
    // All four numbers must convert, but only the third is kept.
    co_return SpecsModel{values[2]};
}

QString UpsSerialServiceImpl::testCommand(int minutes)
{
    if (minutes < 1 || minutes > 99)
        throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between 1 and 99"));
    // Padded to two digits: 5 minutes gives "T05".
    return QStringLiteral("T%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

QString UpsSerialServiceImpl::shutdownCommand(double minutes)
{
    if (!inRange(minutes, 0.2, 10))
        throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between .2 and 10"));
    // Whole minutes are cut, not rounded: 0.5 gives "S.5" and 2.7 gives "S02".
    return QStringLiteral("S") + delayText(minutes, false);
}

QString UpsSerialServiceImpl::restartCommand(double minutesToShutdown, double minutesToTurnOn)
{
    if (!inRange(minutesToShutdown, 0.2, 10))
        throw ArgumentError(QStringLiteral("minutesToShutdown"), QStringLiteral("Must be between .2 and 10"));
    if (!inRange(minutesToTurnOn, 1, 9999))
        throw ArgumentError(QStringLiteral("minutesToTurnOn"), QStringLiteral("Must be between 1 and 9999"));
    // Here both delays are rounded: 1.5 and 10 give "S02R0010". The upper limit of 9999 keeps the
    // second number within its four digits.
    return QStringLiteral("S%1R%2")
        .arg(delayText(minutesToShutdown, true))
        .arg(std::lround(minutesToTurnOn), 4, 10, QLatin1Char('0'));
}

void UpsSerialServiceImpl::runQuickTest()
{
    _sendSync(QStringLiteral("T"));
}

void UpsSerialServiceImpl::runTest(int minutes)
{
    // The text is built first, so a value out of range throws before a port is asked for.
    _sendSync(testCommand(minutes));
}

void UpsSerialServiceImpl::runLowBatteryTest()
{
    _sendSync(QStringLiteral("TL"));
}

void UpsSerialServiceImpl::shutdown(double minutes)
{
    _sendSync(shutdownCommand(minutes));
}

void UpsSerialServiceImpl::restart(double minutesToShutdown, double minutesToTurnOn)
{
    _sendSync(restartCommand(minutesToShutdown, minutesToTurnOn));
}

void UpsSerialServiceImpl::cancelTest()
{
    _sendSync(QStringLiteral("CT"));
}

void UpsSerialServiceImpl::cancelShutdown()
{
    _sendSync(QStringLiteral("C"));
}

void UpsSerialServiceImpl::toggleBeep()
{
    // The bare "Q" is a command of its own, sent without reading a reply, unlike the "Q1" that
    // asks for a status.
    _sendSync(QStringLiteral("Q"));
}
