#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <vector>

namespace {

// Whether the process has installed its own SIGTERM handler (SigCgt mask).
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

// A start-up read that fails degrades one service and never stops the start.
TEST(Program, StartsHeadlessAndQuitsCleanlyOnSigterm)
{
    struct Case
    {
        const char *what;
        std::function<void(const QString &dataHome, QProcessEnvironment &environment)> prepare;
    };
    const std::vector<Case> cases{
        {"a fresh start", [](const QString &, QProcessEnvironment &) {}},
        {"a damaged preferences file and no keyring",
         [](const QString &dataHome, QProcessEnvironment &environment) {
             QDir().mkpath(dataHome + QStringLiteral("/vantelo"));
             QFile file(dataHome + QStringLiteral("/vantelo/preferences.json"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("{\"awake_time_key\": tr");
             environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                QStringLiteral("unix:path=/nonexistent/bus"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        c.prepare(home.filePath(QStringLiteral("data")), environment);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catchesSigterm(program.processId()); }, 20000));

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}
