/*
 * Runs the simulator as a child process and talks to it over its standard streams: it prints a
 * line beginning with "ready" once, then answers each control line with one line. What the UPS
 * received comes from the log file instead, so reading commands never disturbs the answers. The
 * fixture saves the environment variable, starts the simulator and only then publishes its port
 * entry.
 */
#include "support/simulator_process.h"

#include "support/wait_until.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int startTimeoutMs = 10000;
constexpr int answerTimeoutMs = 10000;

} // namespace

SimulatorProcess::SimulatorProcess(QString name) : m_name(std::move(name)) {}

SimulatorProcess::~SimulatorProcess()
{
    stop();
}

QString SimulatorProcess::executable()
{
    // A variable that is set but empty counts as unset and falls back to the build folder.
    const QByteArray fromEnv = qgetenv("VANTELO_SIMULATOR");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QStringLiteral(VANTELO_BUILD_DIR "/bin/ups-simulator");
}

bool SimulatorProcess::start()
{
    if (isRunning())
        return true;
    if (!m_dir.isValid())
        return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The line reads below see standard output only, so error text cannot be taken for an answer.
    m_process->setReadChannel(QProcess::StandardOutput);
    m_process->start(executable(), {QStringLiteral("--link"), linkPath(), QStringLiteral("--log"), logPath()});
    if (!m_process->waitForStarted(startTimeoutMs))
        return false;
    QDeadlineTimer deadline(startTimeoutMs);
    // A wake-up may bring only part of a line, hence the loop; one deadline spans all rounds, so
    // trickling output cannot extend the wait.
    while (!m_process->canReadLine()) {
        if (deadline.hasExpired() || !m_process->waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return m_process->readLine().startsWith("ready");
}

void SimulatorProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // A polite end first: the quit line, then end of input. Only a process still alive after
        // five seconds is killed.
        m_process->write("quit\n");
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
    // A killed process cannot take its link down itself.
    QFile::remove(linkPath());
}

bool SimulatorProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString SimulatorProcess::control(const QString &line)
{
    if (!isRunning())
        return {};
    m_process->write(line.toUtf8() + '\n');
    QDeadlineTimer deadline(answerTimeoutMs);
    while (!m_process->canReadLine()) {
        if (deadline.hasExpired() || !m_process->waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return QString::fromUtf8(m_process->readLine()).trimmed();
}

bool SimulatorProcess::set(const QString &line)
{
    const QString answer = control(line);
    const bool ok = answer.startsWith(QLatin1String("ok"));
    EXPECT_TRUE(ok) << "simulator refused \"" << line.toStdString() << "\": " << answer.toStdString();
    return ok;
}

QString SimulatorProcess::statusLine()
{
    const QString answer = control(QStringLiteral("status"));
    // Skips the three characters of "ok "; an error, a bare "ok" or no answer gives an empty
    // string.
    return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3) : QString();
}

QStringList SimulatorProcess::receivedCommands() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList commands;
    int index = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (index++ < m_skipLines)
            continue;
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        // A line without a blank still adds an empty entry, so entries match log lines one to one,
        // which clearReceived() relies on.
        commands.append(space < 0 ? QString() : line.mid(space + 1));
    }
    return commands;
}

// Counts from the last clearReceived(), not from the start of the log.
bool SimulatorProcess::waitForCommand(const QString &command, int count, int timeoutMs) const
{
    // The code under test runs on this thread's event loop.
    return waitUntil([&] { return receivedCommands().count(command) >= count; },
                     std::chrono::milliseconds(timeoutMs));
}

void SimulatorProcess::clearReceived()
{
    // The skip must be zero while counting: with 3 lines skipped and 5 in the log, the count would
    // be 2 instead of 5.
    m_skipLines = 0;
    m_skipLines = int(receivedCommands().size());
}

QString SimulatorProcess::linkPath() const
{
    return m_dir.filePath(m_name);
}

QString SimulatorProcess::logPath() const
{
    return m_dir.filePath(m_name + QStringLiteral(".log"));
}

QString SimulatorProcess::directory() const
{
    return m_dir.path();
}

QString SimulatorProcess::portEntry(const QString &ids) const
{
    return linkPath() + QLatin1Char('=') + ids;
}

void UpsSimulatorFixture::SetUp()
{
    // qgetenv() returns empty for both an unset and an empty variable, so presence is kept
    // separately. Both are saved before the assertion, because TearDown() runs even when it fails.
    m_hadExtraPorts = qEnvironmentVariableIsSet("UPS_SERIAL_EXTRA_PORTS");
    m_savedExtraPorts = qgetenv("UPS_SERIAL_EXTRA_PORTS");
    ASSERT_TRUE(simulator.start()) << "cannot start " << SimulatorProcess::executable().toStdString();
    setExtraPorts({simulator.portEntry()});
}

void UpsSimulatorFixture::TearDown()
{
    if (m_hadExtraPorts)
        qputenv("UPS_SERIAL_EXTRA_PORTS", m_savedExtraPorts);
    else
        qunsetenv("UPS_SERIAL_EXTRA_PORTS");
}

void UpsSimulatorFixture::setExtraPorts(const QStringList &entries)
{
    qputenv("UPS_SERIAL_EXTRA_PORTS", entries.join(QLatin1Char(',')).toLocal8Bit());
}
