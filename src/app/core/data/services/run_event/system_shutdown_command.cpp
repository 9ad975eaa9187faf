/*
 * Finds the `shutdown` program, runs it with one argument and turns each bad ending into a
 * ShutdownCommandError. Scheduling and cancelling both go through run, which looks the program up
 * anew and applies the timeout to the start and to the exit separately.
 */
#include "app/core/data/services/run_event/system_shutdown_command.h"

#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcoroprocess.h>

SystemShutdownCommand::SystemShutdownCommand(std::chrono::milliseconds timeout, QStringList fallbackFolders)
    : m_timeout(timeout), m_fallbackFolders(std::move(fallbackFolders))
{
}

QString SystemShutdownCommand::program() const
{
    const QString name = QStringLiteral("shutdown");
    const QString onPath = QStandardPaths::findExecutable(name);
    // Given an empty folder list, findExecutable would search PATH again, so the first result is
    // returned as it is.
    if (!onPath.isEmpty() || m_fallbackFolders.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, m_fallbackFolders);
}

QCoro::Task<void> SystemShutdownCommand::run(QString argument) const
{
    const QString program = this->program();
    if (program.isEmpty())
        throw ShutdownCommandError("shutdown: command not found on PATH nor in "
                                   + m_fallbackFolders.join(QStringLiteral(", ")).toStdString());

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // With the null device on all three channels the child can neither wait for input nor block on
    // a full pipe.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    auto coProcess = qCoro(process);
    const QStringList arguments(argument);
    const std::string label = "shutdown " + argument.toStdString();
    // Kept here: a command still running at quit outlives its owner.
    const std::chrono::milliseconds timeout = m_timeout;
    const bool started = co_await coProcess.start(program, arguments, QIODevice::ReadOnly, timeout);
    if (!started)
        throw ShutdownCommandError(label + ": could not be started");

    // A short command may have exited already, and waiting for a process that is not running
    // reports false, so the state is checked first.
    const bool finished = process.state() == QProcess::NotRunning
        || co_await coProcess.waitForFinished(timeout);
    // The second state check spares a process that ended just as the wait timed out.
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        // Blocks for at most one second, so that the killed process can end before the QProcess is
        // destroyed.
        process.waitForFinished(1000);
        throw ShutdownCommandError(label + ": did not finish");
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() != QProcess::NormalExit)
        throw ShutdownCommandError(label + ": crashed");
    if (process.exitCode() != 0)
        throw ShutdownCommandError(label + ": exited with code "
                                   + std::to_string(process.exitCode()));
}
