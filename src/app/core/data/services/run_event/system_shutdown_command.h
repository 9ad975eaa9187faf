#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <stdexcept>

// The operating system's `shutdown` failed to start, failed or did not end.
class ShutdownCommandError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs the operating system's `shutdown` with exactly one argument ("+N"
// schedules the power-off in N minutes, "-c" takes it back), and waits for it
// to exit. It is looked up on PATH first, then in the fallback folders: a
// desktop user's PATH usually holds no sbin folder, where the command lives. A command that cannot be found or started, exits
// with a non-zero code, crashes or hangs is a failure: the caller must never
// report a shutdown that was not scheduled.
class SystemShutdownCommand
{
public:
    explicit SystemShutdownCommand(std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                   QStringList fallbackFolders = defaultFallbackFolders());

    static QStringList defaultFallbackFolders() { return {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}; }

    // The command that `run` would start, or an empty text when there is none.
    QString program() const;

    // Throws ShutdownCommandError.
    QCoro::Task<void> run(QString argument) const;

    QCoro::Task<void> schedule(int minutes) const { return run(QStringLiteral("+%1").arg(minutes)); }
    QCoro::Task<void> cancel() const { return run(QStringLiteral("-c")); }

private:
    std::chrono::milliseconds m_timeout;
    QStringList m_fallbackFolders;
};
