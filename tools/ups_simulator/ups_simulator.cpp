/*
 * Plays a UPS on a pseudo-terminal. Bytes from the client are cut into commands at each CR; a
 * command changes the simulated state or queues a reply, which a chain of timers writes back with
 * the chosen delay and in the chosen number of chunks. control() changes the same state from text
 * lines. No timer drives the simulation: advance() brings battery, test and shutdown up to the
 * present, and has to run before the state is read or changed. plug() and unplug() create and
 * remove only the terminal and its link, so the state outlives them.
 */
#include "ups_simulator.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Masks for the eight binary digits that end the status line, 0x80 being the leftmost. The test
// bit is derived from m_testEndsAt when the line is built, so changing a test means changing that
// time.
constexpr unsigned GridFailureBit = 0x80;
constexpr unsigned BatteryLowBit = 0x40;
constexpr unsigned TestBit = 0x04;
constexpr unsigned ShutdownBit = 0x02;
constexpr unsigned BeeperOffBit = 0x01;

// Rates per simulated second. A ten-second test takes 10 * 0.02 = 0.2 V, and regaining that takes
// 20 seconds.
constexpr double DischargeVoltsPerSecond = 0.02;
constexpr double RechargeVoltsPerSecond = 0.01;
constexpr double LowBatteryVolts = 11.0;
// Where a discharged battery stops: the UPS cuts off, it falls no further.
constexpr double CutOffVolts = 10.5;
// Real milliseconds; the time scale does not apply to it.
constexpr int ChunkGapMs = 30;

// One decimal, padded with zeros to the full width, point included: 5 at width 4 gives "05.0", 0
// at width 5 gives "000.0". This keeps the fields of the status line in fixed columns.
QString number(double value, int width)
{
    return QStringLiteral("%1").arg(value, width, 'f', 1, QLatin1Char('0'));
}

} // namespace

UpsSimulator::UpsSimulator(QString linkPath, QString logPath, QObject *parent)
    : QObject(parent), m_linkPath(std::move(linkPath)), m_logPath(std::move(logPath))
{
    m_clock.start();
    // The log is optional. If the file cannot be opened, the pointer is dropped and log() does
    // nothing.
    if (!m_logPath.isEmpty()) {
        m_log = std::make_unique<QFile>(m_logPath);
        if (!m_log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            m_log.reset();
    }
}

UpsSimulator::~UpsSimulator()
{
    unplug();
}

// Opens the terminal, prepares it and links it. Each failure closes what was opened so far and
// sets the error text. Calling it while plugged in succeeds and changes nothing.
bool UpsSimulator::plug(QString *error)
{
    if (isPlugged())
        return true;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        if (master >= 0)
            ::close(master);
        return false;
    }
    // ptsname() returns a buffer that a later call may overwrite, so the name is copied at once.
    const QByteArray slaveName = ptsname(master);
    // Holding the other side open keeps the terminal alive while no client has it.
    const int slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        *error = QStringLiteral("cannot open %1").arg(QString::fromLocal8Bit(slaveName));
        ::close(master);
        return false;
    }
    termios tio{};
    tcgetattr(slave, &tio);
    // Raw mode switches off echo, which would send each reply back to the master to be read as a
    // command, and the translation that would turn a reply's closing CR into a newline for the
    // client.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B2400);
    cfsetospeed(&tio, B2400);
    tcsetattr(slave, TCSANOW, &tio);
    // readMaster() reads until nothing is left; on a blocking descriptor its last read would hang
    // the event loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // symlink() fails if the path exists, so a link left by an earlier run is removed first.
    const QByteArray link = QFile::encodeName(m_linkPath);
    ::unlink(link.constData());
    if (::symlink(slaveName.constData(), link.constData()) != 0) {
        *error = QStringLiteral("cannot link %1: %2").arg(m_linkPath, QString::fromLocal8Bit(strerror(errno)));
        ::close(slave);
        ::close(master);
        return false;
    }
    // The members are set only after every step has succeeded, so a failed attempt leaves the
    // object unplugged.
    m_master = master;
    m_slave = slave;
    m_incoming.clear();
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UpsSimulator::readMaster);
    return true;
}

void UpsSimulator::unplug()
{
    if (!isPlugged())
        return;
    // The notifier goes before the descriptors are closed, since it must not watch a closed one. A
    // reply timer may still be pending; it finds the queue empty and clears m_pumping.
    m_notifier.reset();
    m_replies.clear();
    ::unlink(QFile::encodeName(m_linkPath).constData());
    ::close(m_slave);
    ::close(m_master);
    m_slave = m_master = -1;
}

// Reads all there is and cuts it at each CR, dropping LF. An unfinished command waits in
// m_incoming for the next call, so "Q" followed later by "1" and CR still arrives as "Q1".
void UpsSimulator::readMaster()
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\r') {
                handleCommand(m_incoming);
                m_incoming.clear();
            } else if (buffer[i] != '\n') {
                m_incoming.append(buffer[i]);
            }
        }
    }
}

void UpsSimulator::log(const QByteArray &command)
{
    if (!m_log)
        return;
    m_log->write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + command + '\n');
    // Flushed so that another process reading the log sees the command at once.
    m_log->flush();
}

// Returns the simulated time since the last call and starts a new interval: 500 ms at a time scale
// of 60 are 30 seconds. Only advance() may call it, as time taken elsewhere would be lost to the
// simulation.
double UpsSimulator::elapsedSimSeconds()
{
    const qint64 now = m_clock.elapsed();
    const double dt = (now - m_lastAdvanceMs) / 1000.0 * m_timescale;
    m_lastAdvanceMs = now;
    return dt;
}

void UpsSimulator::advance()
{
    const double dt = elapsedSimSeconds();
    // The time before the step shows how much of it a test covers. With a test ending at 110 and a
    // step from 100 to 130, the battery feeds the load for 10 of the 30 seconds.
    const double before = m_simNow;
    m_simNow += dt;

    // The battery feeds the load during a mains failure or a test, and then
    // recharges to where it was; it never drifts on its own.
    double onBattery = 0;
    if (m_mainsFailed)
        onBattery = dt;
    else if (m_testEndsAt)
        onBattery = std::clamp(*m_testEndsAt - before, 0.0, dt);
    // A step either discharges or recharges. The inner minimum matters for a battery set below the
    // cut-off: at 9.0 V the limit is 9.0, so discharging does not lift it to 10.5.
    if (onBattery > 0)
        m_battery = std::max(std::min(m_battery, CutOffVolts), m_battery - onBattery * DischargeVoltsPerSecond);
    else if (m_battery < m_chargedBattery)
        m_battery = std::min(m_chargedBattery, m_battery + dt * RechargeVoltsPerSecond);

    // The low-battery test has no end time of its own. Reaching the threshold sets its end to now,
    // and the next block ends it like any other test.
    if (m_lowBatteryTest && m_battery <= LowBatteryVolts)
        m_testEndsAt = m_simNow;
    if (m_testEndsAt && *m_testEndsAt <= m_simNow) {
        m_testEndsAt.reset();
        m_lowBatteryTest = false;
    }
    // This bit follows the voltage on each step, so a value set for it by hand lasts only until
    // the next one.
    if (m_battery <= LowBatteryVolts)
        m_bits |= BatteryLowBit;
    else
        m_bits &= ~BatteryLowBit;

    // Off is handled before on, so a single long step that passes both times saves the output,
    // zeroes it and then restores it. In the other order the output would still be off after the
    // step.
    if (m_outputOffAt && *m_outputOffAt <= m_simNow) {
        m_outputOffAt.reset();
        m_savedOutput = m_output;
        m_savedLoad = m_load;
        m_output = 0;
        m_load = 0;
    }
    if (m_outputOnAt && !m_outputOffAt && *m_outputOnAt <= m_simNow) {
        m_outputOnAt.reset();
        m_output = m_savedOutput;
        m_load = m_savedLoad;
        m_bits &= ~ShutdownBit;
    }
}

QString UpsSimulator::statusLine()
{
    advance();
    unsigned bits = m_bits;
    if (m_testEndsAt)
        bits |= TestBit;
    QString bitText;
    for (int bit = 7; bit >= 0; --bit)
        bitText += (bits >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    // A line may read "(220.0 220.0 220.0 035 60.0 13.5 25.0 00000000". The load is padded to
    // three digits.
    return QStringLiteral("(%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(number(m_input, 5), m_fault, number(m_output, 5))
        .arg(m_load, 3, 10, QLatin1Char('0'))
        .arg(number(m_frequency, 4), number(m_battery, 4), number(m_temperature, 4), bitText);
}

void UpsSimulator::handleCommand(const QByteArray &command)
{
    log(command);
    advance();
    static const QRegularExpression minutesTest(QStringLiteral("^T(\\d\\d)$"));
    // "S.5R0003" switches off after 0.5 * 60 = 30 seconds and on again 3 * 60 = 180 seconds later,
    // 210 from now. Without the R part the output stays off until it is cancelled.
    static const QRegularExpression shutdown(QStringLiteral("^S(\\.\\d|\\d\\d)(?:R(\\d{4}))?$"));
    const QString text = QString::fromLatin1(command);

    if (text == QLatin1String("Q1")) {
        queueReply(statusLine());
    } else if (text == QLatin1String("I")) {
        queueReply(m_ident);
    } else if (text == QLatin1String("F")) {
        queueReply(m_rating);
    } else if (text == QLatin1String("T")) {
        m_lowBatteryTest = false;
        m_testEndsAt = m_simNow + 10;
    } else if (text == QLatin1String("TL")) {
        m_lowBatteryTest = true;
        // An infinite end time means no time limit; advance() ends this test by voltage.
        m_testEndsAt = std::numeric_limits<double>::infinity();
    } else if (const auto match = minutesTest.match(text); match.hasMatch()) {
        m_lowBatteryTest = false;
        m_testEndsAt = m_simNow + match.captured(1).toInt() * 60.0;
    } else if (text == QLatin1String("CT")) {
        m_testEndsAt.reset();
        m_lowBatteryTest = false;
    } else if (const auto match = shutdown.match(text); match.hasMatch()) {
        const double delay = match.captured(1).toDouble() * 60.0;
        m_bits |= ShutdownBit;
        m_outputOffAt = m_simNow + delay;
        if (match.hasCaptured(2) && !match.captured(2).isEmpty())
            m_outputOnAt = m_simNow + delay + match.captured(2).toInt() * 60.0;
        else
            m_outputOnAt.reset();
    } else if (text == QLatin1String("C")) {
        // Cancelling also brings back an output already switched off.
        if ((m_bits & ShutdownBit) && !m_outputOffAt && m_output == 0) {
            m_output = m_savedOutput;
            m_load = m_savedLoad;
        }
        m_bits &= ~ShutdownBit;
        m_outputOffAt.reset();
        m_outputOnAt.reset();
    } else if (text == QLatin1String("Q")) {
        m_bits ^= BeeperOffBit;
    }
    // Anything else is ignored, as the device does.
}

// Picks the text to send and starts the timer chain if none is running. A reply prepared with
// "next" comes before the mode, so it is sent even in silent mode, and is used once.
void UpsSimulator::queueReply(const QString &text)
{
    QString reply = text;
    if (m_nextReply) {
        reply = *m_nextReply;
        m_nextReply.reset();
    } else if (m_mode == Mode::Silent) {
        return;
    } else if (m_mode == Mode::Garbage) {
        reply = QStringLiteral("#?!garbage%1").arg(m_clock.elapsed() % 1000);
    }
    // The chunk count is stored with the reply, so a later change affects only replies queued
    // after it.
    m_replies.push_back({reply.toLatin1() + '\r', std::max(1, m_chunks)});
    // One chain at a time keeps the replies in order and their chunks unmixed.
    if (!m_pumping) {
        m_pumping = true;
        QTimer::singleShot(m_delayMs, this, &UpsSimulator::pumpReplies);
    }
}

void UpsSimulator::pumpReplies()
{
    if (m_replies.empty()) {
        m_pumping = false;
        return;
    }
    Reply &reply = m_replies.front();
    // Rounds up so that the chunks left always suffice: 47 bytes in 3 chunks go out as 16, 16 and
    // 15.
    const qsizetype size = (reply.bytes.size() + reply.remainingChunks - 1) / reply.remainingChunks;
    writeMaster(reply.bytes.left(size));
    reply.bytes.remove(0, size);
    --reply.remainingChunks;
    // The bytes run out first when more chunks were asked for than the reply has bytes.
    if (reply.bytes.isEmpty() || reply.remainingChunks <= 0) {
        if (!reply.bytes.isEmpty())
            writeMaster(reply.bytes);
        m_replies.pop_front();
        if (m_replies.empty()) {
            m_pumping = false;
            return;
        }
        // The next reply waits the full delay again, counted from the end of this one.
        QTimer::singleShot(m_delayMs, this, &UpsSimulator::pumpReplies);
        return;
    }
    QTimer::singleShot(ChunkGapMs, this, &UpsSimulator::pumpReplies);
}

void UpsSimulator::writeMaster(const QByteArray &bytes)
{
    if (!isPlugged())
        return;
    // A write may take only part of the bytes, so it goes on from there; at the first failure the
    // rest is dropped instead of blocking the event loop.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += n;
    }
}

// Carries out one control line and returns the one-line answer. Time is advanced before anything
// is changed, so the period up to now is reckoned with the old values.
QString UpsSimulator::control(const QString &rawLine)
{
    const QString line = rawLine.trimmed();
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString verb = space < 0 ? line : line.left(space);
    // Kept whole beside the split arguments, since ident, rating and next take text with spaces in
    // it.
    const QString rest = space < 0 ? QString() : line.mid(space + 1);
    const QStringList args = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString bad = QStringLiteral("error: bad arguments for %1").arg(verb);
    advance();

    auto toDouble = [](const QString &text, bool *ok) { return text.toDouble(ok); };

    // Blank lines and lines starting with # are accepted, so a script may contain them.
    if (verb.isEmpty() || verb.startsWith(QLatin1Char('#')))
        return QStringLiteral("ok");
    if (verb == QLatin1String("set")) {
        if (args.size() != 2)
            return bad;
        const QString &field = args[0];
        const QString &value = args[1];
        bool ok = true;
        if (field == QLatin1String("fault")) {
            // Held as text because "@@@.@" is allowed beside a number; it goes into the status
            // line unchanged.
            static const QRegularExpression form(QStringLiteral("^(\\d+\\.\\d+|@@@\\.@)$"));
            if (!form.match(value).hasMatch())
                return bad;
            m_fault = value;
        } else if (field == QLatin1String("bits")) {
            static const QRegularExpression form(QStringLiteral("^[01]{8}$"));
            if (!form.match(value).hasMatch())
                return bad;
            // The test bit is split off and turned into an end time: set, it starts a test without
            // end unless one is running already; clear, it ends the test.
            m_bits = value.toUInt(nullptr, 2) & ~TestBit;
            if (value.toUInt(nullptr, 2) & TestBit) {
                if (!m_testEndsAt)
                    m_testEndsAt = std::numeric_limits<double>::infinity();
            } else {
                m_testEndsAt.reset();
            }
        } else if (field == QLatin1String("load")) {
            m_load = value.toInt(&ok);
        } else {
            const double number = toDouble(value, &ok);
            if (!ok)
                return bad;
            // The saved copies are written too, so the new value is also what comes back after a
            // mains failure or a shutdown. For the battery the new value becomes the level it
            // recharges to.
            if (field == QLatin1String("input"))
                m_input = m_savedInput = number;
            else if (field == QLatin1String("output"))
                m_output = m_savedOutput = number;
            else if (field == QLatin1String("frequency"))
                m_frequency = number;
            else if (field == QLatin1String("battery"))
                m_battery = m_chargedBattery = number;
            else if (field == QLatin1String("temperature"))
                m_temperature = number;
            else
                return QStringLiteral("error: unknown field %1").arg(field);
        }
        return ok ? QStringLiteral("ok") : bad;
    }
    if (verb == QLatin1String("bit")) {
        bool ok = false;
        // value(0) gives an empty string when there is no argument, so the conversion fails and
        // the line is refused; args[1] is read only after the size check.
        const int bit = args.value(0).toInt(&ok);
        if (args.size() != 2 || !ok || bit < 0 || bit > 7 || (args[1] != QLatin1String("0") && args[1] != QLatin1String("1")))
            return bad;
        const bool on = args[1] == QLatin1String("1");
        if (1u << bit == TestBit) {
            if (on && !m_testEndsAt)
                m_testEndsAt = std::numeric_limits<double>::infinity();
            if (!on)
                m_testEndsAt.reset();
        } else if (on) {
            m_bits |= 1u << bit;
        } else {
            m_bits &= ~(1u << bit);
        }
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("mains")) {
        if (rest == QLatin1String("fail")) {
            // A second "fail" must not save the input again, as it is 0 by then and the real
            // voltage would be lost.
            if (!m_mainsFailed) {
                m_savedInput = m_input;
                m_input = 0;
                m_mainsFailed = true;
                m_bits |= GridFailureBit;
            }
            return QStringLiteral("ok");
        }
        if (rest == QLatin1String("return")) {
            if (m_mainsFailed) {
                m_input = m_savedInput;
                m_mainsFailed = false;
                m_bits &= ~GridFailureBit;
            }
            return QStringLiteral("ok");
        }
        return bad;
    }
    if (verb == QLatin1String("ident")) {
        m_ident = rest;
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("rating")) {
        m_rating = rest;
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("next")) {
        // "\r" stands for a CR inside the reply: two lines in one reply, or a
        // stray CR.
        m_nextReply = QString(rest).replace(QLatin1String("\\r"), QLatin1String("\r"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("mode")) {
        if (rest == QLatin1String("normal"))
            m_mode = Mode::Normal;
        else if (rest == QLatin1String("garbage"))
            m_mode = Mode::Garbage;
        else if (rest == QLatin1String("silent"))
            m_mode = Mode::Silent;
        else
            return bad;
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("delay") || verb == QLatin1String("chunks")) {
        bool ok = false;
        const int value = rest.toInt(&ok);
        // A delay may be 0, but the chunk count has to be at least 1 because it is used as a
        // divisor.
        if (!ok || value < (verb == QLatin1String("delay") ? 0 : 1))
            return bad;
        (verb == QLatin1String("delay") ? m_delayMs : m_chunks) = value;
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("timescale")) {
        bool ok = false;
        const double value = rest.toDouble(&ok);
        // Simulated time must move forward; zero would halt it and a negative scale would run it
        // backwards.
        if (!ok || value <= 0)
            return bad;
        m_timescale = value;
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("unplug")) {
        unplug();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("replug")) {
        QString error;
        return plug(&error) ? QStringLiteral("ok") : QStringLiteral("error: ") + error;
    }
    // Answers directly, past the reply queue, so the state can be read even in silent or garbage
    // mode.
    if (verb == QLatin1String("status"))
        return QStringLiteral("ok ") + statusLine();
    return QStringLiteral("error: unknown command %1").arg(verb);
}
