#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"

#include "app/core/data/errors/ups_command_not_sent_error.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/errors/ups_response_not_recognized_error.h"
#include "app/core/models/status_model.h"
#include "platform/errors/argument_error.h"
#include "platform/hot_path.h"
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
#include <cstdint>
#include <iterator>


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
        const long tenths = std::lround(minutes * 10);
        if (tenths < 10)
            return QStringLiteral(".%1").arg(tenths);
        return QStringLiteral("01");
    }
    const long whole = roundWholeMinutes ? std::lround(minutes) : static_cast<long>(minutes);
    return QStringLiteral("%1").arg(whole, 2, 10, QLatin1Char('0'));
}

// Steps through a status reply field by field, reading each value as it
// checks it: the one pass a reading costs. Every number field is at most
// five characters wide (as in "215.0" or "13.60"): a longer one is line
// noise, not a reading, and would reach the grading and the database as an
// absurd value. The temperature alone may be below zero ("-5.0").
class StatusReplyReader
{
public:
    explicit StatusReplyReader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_at == m_text.size(); }

    VANTELO_HOT_PATH bool take(char16_t c)
    {
        if (m_at >= m_text.size() || m_text[m_at].unicode() != c)
            return false;
        ++m_at;
        return true;
    }

    bool blank() { return take(u' '); }

    // Digits, a point and digits, three to five characters in all, the
    // field ended by a blank (which is left for the caller). The value is
    // the whole digits over a power of ten: both exact in a double, so the
    // one division rounds as reading the text as a decimal does.
    VANTELO_HOT_PATH bool number(double &value, bool signedField = false)
    {
        const qsizetype start = m_at;
        const bool negative = signedField && take(u'-');
        std::int64_t digits = 0;
        const qsizetype whole = digitRun(digits);
        if (whole == 0 || !take(u'.'))
            return false;
        const qsizetype fraction = digitRun(digits);
        if (fraction == 0)
            return false;
        const qsizetype width = m_at - start;
        if (width < 3 || width > 5 || m_at >= m_text.size() || m_text[m_at] != u' ')
            return false;
        static constexpr double Scale[] = {1, 10, 100, 1000};
        value = double(digits) / Scale[fraction];
        if (negative)
            value = -value;
        return true;
    }

    VANTELO_HOT_PATH bool number()
    {
        double ignored = 0;
        return number(ignored);
    }

    VANTELO_HOT_PATH bool missing()
    {
        static constexpr char16_t Text[] = u"@@@.@";
        constexpr qsizetype size = std::size(Text) - 1;
        if (m_text.size() - m_at < size)
            return false;
        for (qsizetype i = 0; i < size; ++i) {
            if (m_text[m_at + i].unicode() != Text[i])
                return false;
        }
        m_at += size;
        return true;
    }

    VANTELO_HOT_PATH bool digits(qsizetype count, int &value)
    {
        value = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (!isDigit(m_at))
                return false;
            value = value * 10 + (m_text[m_at].unicode() - u'0');
            ++m_at;
        }
        return true;
    }

    VANTELO_HOT_PATH bool bits(qsizetype count, int &value)
    {
        value = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const bool one = take(u'1');
            if (!one && !take(u'0'))
                return false;
            value = value << 1 | int(one);
        }
        return true;
    }

private:
    static constexpr std::int64_t MaxDigits = 1000000;

    bool isDigit(qsizetype i) const
    {
        return i < m_text.size() && m_text[i].unicode() >= u'0' && m_text[i].unicode() <= u'9';
    }

    VANTELO_HOT_PATH qsizetype digitRun(std::int64_t &digits)
    {
        const qsizetype start = m_at;
        while (isDigit(m_at)) {
            // Past five characters the field is refused anyway.
            if (digits < MaxDigits)
                digits = digits * 10 + (m_text[m_at].unicode() - u'0');
            ++m_at;
        }
        return m_at - start;
    }

    const QString &m_text;
    qsizetype m_at = 0;
};

} // namespace

UpsSerialServiceImpl::UpsSerialServiceImpl(QObject *parent)
    : UpsSerialServiceImpl(std::make_shared<NativeUpsSerialBindings>(), parent)
{
}

UpsSerialServiceImpl::UpsSerialServiceImpl(std::shared_ptr<UpsSerialBindings> bindings, QObject *parent)
    : UpsSerialService(parent), m_bindings(std::move(bindings))
{
    connectToUps();
}

UpsSerialServiceImpl::~UpsSerialServiceImpl()
{
    if (_serial)
        _serial->dispose();
}

VANTELO_HOT_PATH
bool UpsSerialServiceImpl::isConnected() const
{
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
    const bool before = isConnected();
    _serial = std::move(serial);
    tellConnectionState(before);
}

void UpsSerialServiceImpl::tellConnectionState(bool before)
{
    if (isConnected() == before)
        return;
    m_firstState.changed();
    emit connectionStateChanged(isConnected());
}

QCoro::Task<void> UpsSerialServiceImpl::connectToUps()
{
    if (_serial || m_connecting)
        co_return;
    m_connecting = true;
    const QPointer<UpsSerialServiceImpl> self(this);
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
        if (self)
            self->m_lastDiscoveryError = error;
        if (!self) {
            if (found)
                found->dispose();
            co_return;
        }
        if (found) {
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
    if (!_serial)
        throw UPSNotConnectedError();
    return _serial;
}

void UpsSerialServiceImpl::_countFailure(const std::shared_ptr<SerialService> &serial, std::exception_ptr failure)
{
    // A port already dropped (or replaced) says nothing about the current one.
    if (serial != _serial)
        std::rethrow_exception(failure);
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
    if (!self)
        std::rethrow_exception(failure);
    _countFailure(serial, failure);
    co_return std::nullopt;
}

QCoro::Task<QString> UpsSerialServiceImpl::_send(QString command)
{
    QCoro::Task<std::optional<QString>> exchange = _exchange(std::move(command));
    const std::optional<QString> reply = co_await exchange;
    co_return reply.value_or(QString());
}

void UpsSerialServiceImpl::_sendSync(const QString &command)
{
    m_lastWrite.reset();
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    try {
        m_lastWrite = serial->send(command);
        m_lastCommand = command;
    } catch (...) {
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
    const std::shared_ptr<SerialService> dropped = _serial;
    m_errorCounter = 0; // the next port starts with a clean record
    dropped->dispose();
    setSerial(nullptr);
    // A device that answers the identification may still refuse its status
    // (the cause of many drops): the link is up again only once a status
    // reply is recognised.
    m_awaitingStatus = true;
    connectToUps();
}

VANTELO_HOT_PATH
std::optional<StatusModel> UpsSerialServiceImpl::readStatusReply(const QString &reply)
{
    // The whole line: "(" and seven fields and the eight status bits, one
    // blank between each. Read by hand rather than by a pattern: this runs
    // on every reading. The second field, the input fault voltage, is not
    // used.
    StatusReplyReader line(reply);
    double input = 0, output = 0, frequency = 0, batteryVoltage = 0, temperature = 0;
    int power = 0, status = 0;
    const bool whole = line.take(u'(') && line.number(input) && line.blank() && (line.missing() || line.number())
        && line.blank() && line.number(output) && line.blank() && line.digits(3, power) && line.blank()
        && line.number(frequency) && line.blank() && line.number(batteryVoltage) && line.blank()
        && line.number(temperature, true) && line.blank() && line.bits(8, status) && line.atEnd();
    if (!whole)
        return std::nullopt;
    return StatusModel::fromReading(input, output, power, frequency, batteryVoltage, temperature, status);
}

bool UpsSerialServiceImpl::isStatusReply(const QString &reply)
{
    return readStatusReply(reply).has_value();
}

QCoro::Task<StatusModel> UpsSerialServiceImpl::getStatus()
{
    const std::shared_ptr<SerialService> serial = _ensureConnected();
    const QPointer<UpsSerialServiceImpl> self(this);
    QCoro::Task<std::optional<QString>> exchange = _exchange(QStringLiteral("Q1"));
    const std::optional<QString> reply = co_await exchange;
    co_return _statusFrom(self, serial, reply);
}

VANTELO_HOT_PATH
void UpsSerialServiceImpl::requestStatusAt(std::chrono::steady_clock::time_point due,
                                           std::function<void(Outcome<StatusModel>)> done)
{
    const QPointer<UpsSerialServiceImpl> self = m_self;
    const std::shared_ptr<SerialService> serial = _serial;
    std::optional<Outcome<StatusModel>> refused;
    if (!serial) {
        refused.emplace(Outcome<StatusModel>::failed(std::make_exception_ptr(UPSNotConnectedError())));
    } else {
        try {
            serial->sendAndReadAt(QStringLiteral("Q1"), due,
                                  [self, serial, done](Outcome<QString> reply) VANTELO_HOT_LAMBDA {
                                      done(_statusOutcome(self, serial, std::move(reply)));
                                  });
            return;
        } catch (...) {
            refused.emplace(_statusOutcome(self, serial, Outcome<QString>::failed(std::current_exception())));
        }
    }
    // Refused at once: still handed over from the event loop.
    QTimer::singleShot(0, [done = std::move(done), outcome = std::move(*refused)]() mutable {
        done(std::move(outcome));
    });
}

VANTELO_HOT_PATH
StatusModel UpsSerialServiceImpl::_statusFrom(const QPointer<UpsSerialServiceImpl> &self,
                                              const std::shared_ptr<SerialService> &serial,
                                              const std::optional<QString> &reply)
{
    if (!reply)
        throw UPSResponseNotRecognizedError();
    std::optional<StatusModel> reading = readStatusReply(*reply);
    if (!reading) {
        // A device that answers garbage is as broken as one that does not
        // answer: count it, so that it is dropped and looked for again.
        auto failure = std::make_exception_ptr(UPSResponseNotRecognizedError());
        if (self)
            self->_countFailure(serial, failure);
        std::rethrow_exception(failure);
    }
    if (self && serial == self->_serial && self->m_awaitingStatus) {
        self->m_awaitingStatus = false;
        self->tellConnectionState(false);
    }
    return *reading;
}

VANTELO_HOT_PATH
Outcome<StatusModel> UpsSerialServiceImpl::_statusOutcome(const QPointer<UpsSerialServiceImpl> &self,
                                                          const std::shared_ptr<SerialService> &serial,
                                                          Outcome<QString> reply)
{
    return Outcome<StatusModel>::from([&] {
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
    co_return SpecsModel{values[2]};
}

QString UpsSerialServiceImpl::testCommand(int minutes)
{
    if (minutes < 1 || minutes > 99)
        throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between 1 and 99"));
    return QStringLiteral("T%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

QString UpsSerialServiceImpl::shutdownCommand(double minutes)
{
    if (!inRange(minutes, 0.2, 10))
        throw ArgumentError(QStringLiteral("minutes"), QStringLiteral("Must be between .2 and 10"));
    return QStringLiteral("S") + delayText(minutes, false);
}

QString UpsSerialServiceImpl::restartCommand(double minutesToShutdown, double minutesToTurnOn)
{
    if (!inRange(minutesToShutdown, 0.2, 10))
        throw ArgumentError(QStringLiteral("minutesToShutdown"), QStringLiteral("Must be between .2 and 10"));
    if (!inRange(minutesToTurnOn, 1, 9999))
        throw ArgumentError(QStringLiteral("minutesToTurnOn"), QStringLiteral("Must be between 1 and 9999"));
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
    _sendSync(QStringLiteral("Q"));
}
