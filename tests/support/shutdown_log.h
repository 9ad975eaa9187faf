#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Points the recording `shutdown` stand-in at a fresh log for one test and
// sets its exit code; restores the environment afterwards.
class ShutdownLog
{
public:
    explicit ShutdownLog(int exitCode = 0)
        : m_previousLog(qgetenv("VANTELO_SHUTDOWN_LOG")), m_previousExit(qgetenv("VANTELO_SHUTDOWN_EXIT"))
    {
        qputenv("VANTELO_SHUTDOWN_LOG", path().toLocal8Bit());
        setExitCode(exitCode);
    }

    ~ShutdownLog()
    {
        qputenv("VANTELO_SHUTDOWN_LOG", m_previousLog);
        qputenv("VANTELO_SHUTDOWN_EXIT", m_previousExit);
    }

    // The folder of the recording stand-in.
    static QString standInFolder() { return QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/bin"); }
    static QString standIn() { return standInFolder() + QStringLiteral("/shutdown"); }

    void setExitCode(int code) { qputenv("VANTELO_SHUTDOWN_EXIT", QByteArray::number(code)); }

    QString path() const { return m_dir.filePath(QStringLiteral("shutdown.log")); }

    // One entry per call, its arguments joined by blanks.
    QStringList calls() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousLog;
    QByteArray m_previousExit;
};
