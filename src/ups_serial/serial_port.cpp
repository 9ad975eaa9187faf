#include "ups_serial/serial_port.h"

#include "platform/async/outcome_awaiter.h"
#include "platform/errors/argument_error.h"
#include "platform/errors/file_system_error.h"
#include "platform/errors/state_error.h"
#include "platform/errors/timeout_error.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// What a worker hands back: the library's result, or the text of a failure to
// call it.
struct WorkerResult
{
    std::int64_t value = 0;
    QString error;
    // An exchange's reply bytes, and whether its write failed.
    QByteArray received;
    bool writeFailed = false;
};

using Buffer = std::array<std::uint8_t, SerialPort::BufferSize>;

// Room made for a reply before its exchange: a status line is under 50
// bytes, the longest other reply under 100.
constexpr qsizetype ReplyRoom = 128;

// In a worker: drops what the driver holds, then writes the command one
// character at a time, each followed by the pause. The sum of the writes,
// or the first negative result.
std::int64_t writePaced(UpsSerialBindings &bindings, std::int64_t handle, const QByteArray &bytes)
{
    bindings.flush(handle);
    std::int64_t total = 0;
    for (const char c : bytes) {
        const std::uint8_t chunk[2] = {static_cast<std::uint8_t>(c), 0};
        const std::int64_t written = bindings.writePort(handle, chunk, 1, 0);
        if (written < 0)
            return written;
        total += written;
        // The device reads slowly: one character at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(SerialPort::CharacterPauseMs));
    }
    return total;
}

} // namespace

struct SerialPort::State
{
    std::shared_ptr<UpsSerialBindings> bindings;
    // Held here and by the calls awaiting it, never by a job it runs.
    std::shared_ptr<SerialWorker> worker;
    QString portName;
    std::int64_t handle = 0;
    // Shared with the worker of a read, so that it outlives the port object.
    std::shared_ptr<Buffer> buffer = std::make_shared<Buffer>();
    QByteArray remainder;
    // Set by dispose(), read by an exchange's worker between its writes and
    // its reads.
    std::shared_ptr<std::atomic_bool> disposing = std::make_shared<std::atomic_bool>(false);
    int calls = 0;         // library calls given to the worker and not ended
    bool disposed = false; // dispose() was called
    bool closed = false;   // close_port was called

    void closeNow()
    {
        if (closed)
            return;
        closed = true;
        bindings->closePort(handle);
    }

    void ensureUsable() const
    {
        if (disposed)
            throw StateError(QStringLiteral("Port is not open"));
    }

    // The reply up to the first CR of what was kept and what came; otherwise
    // the failure the last read result stands for, the bytes kept.
    QString takeReply(const QByteArray &received, std::int64_t lastRead)
    {
        remainder.append(received);
        const qsizetype end = remainder.indexOf(Terminator);
        if (end >= 0) {
            const QString reply = QString::fromLatin1(remainder.constData(), end);
            remainder.remove(0, end + 1);
            return reply;
        }
        if (remainder.size() > MaxRemainder) {
            remainder.clear();
            throw TimeoutError(QStringLiteral("Failed to read port"));
        }
        if (lastRead == 0)
            throw StateError(QStringLiteral("Port is not open"));
        throw TimeoutError(QStringLiteral("Failed to read port"));
    }

    // An exchange's reply, back from the worker; throws what it failed with.
    QString replyOf(const WorkerResult &result)
    {
        endCall();
        if (!result.error.isEmpty())
            throw std::runtime_error(result.error.toStdString());
        if (result.writeFailed)
            throw std::runtime_error("Failed to write port");
        // Whatever was kept of an earlier reply (a second line, a stray CR, a
        // reply that came after its time-out) is not part of this one: the
        // worker's flush dropped what the driver still held before the writes.
        remainder.clear();
        return takeReply(result.received, result.value);
    }

    static void exchange(const std::shared_ptr<State> &state, const QString &text,
                         std::optional<WallDeadline> notBefore,
                         std::function<void(Outcome<QString>)> done);

    // Marks the end of a worker call; closes a port disposed meanwhile once
    // no call of it is left.
    void endCall()
    {
        --calls;
        if (disposed) {
            if (calls == 0)
                closeNow();
            throw StateError(QStringLiteral("Port is not open"));
        }
    }
};

SerialPort::SerialPort(const QString &portName, std::shared_ptr<UpsSerialBindings> bindings,
                       std::shared_ptr<SerialWorker> worker)
    : m_state(std::make_shared<State>())
{
    m_state->bindings = std::move(bindings);
    m_state->worker = std::move(worker);
    m_state->portName = portName;
    const QByteArray name = portName.toUtf8();
    const std::int64_t result = m_state->bindings->openPort(name.constData(), Baud, ReadTimeoutMs, WriteTimeoutMs);
    if (result > 0) {
        m_state->handle = result;
        return;
    }
    m_state->disposed = m_state->closed = true;
    switch (result) {
    case -1:
        throw ArgumentError(QStringLiteral("portName"), QStringLiteral("Invalid port name"));
    case -2:
        throw StateError(QStringLiteral("Port %1 is already open").arg(portName));
    case -3:
        throw FileSystemError(QStringLiteral("Too many file handles open"), QString());
    default:
        throw std::runtime_error("Failed to open port");
    }
}

SerialPort::~SerialPort()
{
    dispose();
}

QString SerialPort::portName() const
{
    return m_state->portName;
}

void SerialPort::dispose()
{
    if (m_state->disposed)
        return;
    m_state->disposed = true;
    m_state->disposing->store(true);
    if (m_state->calls == 0)
        m_state->closeNow();
    else
        m_state->worker->nudge(); // an exchange waiting for its time ends now
}

bool SerialPort::isDisposed() const
{
    return m_state->disposed;
}

QCoro::Task<void> SerialPort::send(QString text)
{
    const std::shared_ptr<State> state = m_state;
    state->ensureUsable();
    // Whatever is left of an earlier reply (a second line, a stray CR, a reply
    // that came after its time-out) would otherwise be taken as the answer to
    // this command; the worker's flush drops what the driver still holds.
    state->remainder.clear();
    const QByteArray bytes = (text + QChar(Terminator)).toLatin1();
    ++state->calls;
    // Built outside the co_await: GCC 12 destroys a capturing lambda inside a
    // co_await expression twice.
    auto writing = state->worker->call<WorkerResult>([bindings = state->bindings, handle = state->handle, bytes]() {
        WorkerResult out;
        try {
            out.value = writePaced(*bindings, handle, bytes);
        } catch (const std::exception &e) {
            out.error = QString::fromLocal8Bit(e.what());
        }
        return out;
    });
    const WorkerResult result = co_await writing;
    state->endCall();
    if (!result.error.isEmpty())
        throw std::runtime_error(result.error.toStdString());
    if (result.value < 0)
        throw std::runtime_error("Failed to write port");
}

QCoro::Task<QString> SerialPort::sendAndRead(QString text, std::optional<WallDeadline> notBefore)
{
    const std::shared_ptr<State> state = m_state;
    OutcomeAwaiter<QString> exchange([state, text = std::move(text), notBefore](auto done) {
        State::exchange(state, text, notBefore, std::move(done));
    });
    co_return co_await exchange;
}

void SerialPort::sendAndReadThen(QString text, std::optional<WallDeadline> notBefore,
                                 std::function<void(Outcome<QString>)> done)
{
    State::exchange(m_state, text, notBefore, std::move(done));
}

void SerialPort::State::exchange(const std::shared_ptr<State> &state, const QString &text,
                                 std::optional<WallDeadline> notBefore,
                                 std::function<void(Outcome<QString>)> done)
{
    state->ensureUsable();
    const QByteArray bytes = (text + QChar(Terminator)).toLatin1();
    // The command and its reply in one call to the worker. A port disposed
    // before its time or during the writes is not read. Room for a usual
    // reply is made here, so that its bytes are made and freed on this
    // thread, as the rest of the call is.
    QByteArray room;
    room.reserve(ReplyRoom);
    auto job = [bindings = state->bindings, handle = state->handle, buffer = state->buffer,
                disposing = state->disposing, bytes, room = std::move(room)]() mutable {
        WorkerResult out;
        out.received = std::move(room);
        if (disposing->load())
            return out;
        try {
            out.value = writePaced(*bindings, handle, bytes);
            if (out.value < 0) {
                out.writeFailed = true;
                return out;
            }
            while (!disposing->load()) {
                out.value = bindings->readPort(handle, buffer->data(), buffer->size());
                if (out.value <= 0)
                    break;
                const auto count = static_cast<qsizetype>(std::min<std::int64_t>(out.value, BufferSize));
                out.received.append(reinterpret_cast<const char *>(buffer->data()), count);
                if (std::memchr(buffer->data(), Terminator, size_t(count)) || out.received.size() > MaxRemainder)
                    break;
            }
        } catch (const std::exception &e) {
            out.error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            out.error = QStringLiteral("unknown failure");
        }
        return out;
    };
    auto handBack = [state, done = std::move(done)](WorkerResult result) {
        done(Outcome<QString>::from([&] { return state->replyOf(result); }));
    };
    ++state->calls;
    state->worker->submit(notBefore, notBefore ? state->disposing : nullptr, std::move(job), std::move(handBack));
}

QList<PortInfo> SerialPort::listPorts(UpsSerialBindings &bindings)
{
    auto record = std::make_unique<UserPortInfo>();
    const int count = bindings.listPorts();
    QList<PortInfo> ports;
    for (int i = 0; i < count; ++i) {
        *record = UserPortInfo{};
        bindings.getPortInfo(i, record.get());
        if (!record->portName || !record->description || !record->hardwareId)
            throw std::runtime_error("Port listing returned a null text");
        ports.append(PortInfo(QString::fromUtf8(record->portName), QString::fromUtf8(record->hardwareId)));
    }
    return ports;
}
