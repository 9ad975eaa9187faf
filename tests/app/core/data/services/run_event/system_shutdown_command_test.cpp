#include "app/core/data/services/run_event/system_shutdown_command.h"
#include "support/scoped_path.h"
#include "support/shutdown_log.h"
#include "support/wait_for_task.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SystemShutdownCommand, RunsTheStandInFoundOnPath)
{
    // Every test of this program depends on this: the real command is never reached.
    ASSERT_TRUE(QStandardPaths::findExecutable(QStringLiteral("shutdown")).endsWith(QStringLiteral("tests/support/bin/shutdown")));

    ShutdownLog log;
    SystemShutdownCommand command;
    EXPECT_NO_THROW(waitForTask(command.schedule(5)));
    EXPECT_NO_THROW(waitForTask(command.cancel()));
    // The arguments come in call order: schedule(5) gives +5, a delay in minutes, and cancel()
    // gives -c.
    EXPECT_EQ(log.calls(), (QStringList{QStringLiteral("+5"), QStringLiteral("-c")}));
}

TEST(SystemShutdownCommand, LooksOnPathFirstThenInTheFallbackFolders)
{
    QTemporaryDir empty;
    QTemporaryDir other;
    const QString otherShutdown = other.filePath(QStringLiteral("shutdown"));
    QFile script(otherShutdown);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    // The file must be executable to count in a lookup. Without the execute bit, a search that
    // tried this folder too early would pass over it and go unnoticed.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray onPath = ShutdownLog::standInFolder().toLocal8Bit() + ":/usr/bin:/bin";
    struct Case {
        const char *name;
        QByteArray path;
        QStringList fallbacks;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"PATH wins over the fallback folders", onPath, {other.path()},
         ShutdownLog::standIn()},
        {"first fallback folder that has it", "/nonexistent",
         {empty.path(), ShutdownLog::standInFolder(), other.path()}, ShutdownLog::standIn()},
        {"no fallback folder has it", "/nonexistent", {empty.path()}, QString()},
        {"no fallback folders", "/nonexistent", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPath path(c.path);
        EXPECT_EQ(SystemShutdownCommand(30s, c.fallbacks).program(), c.expected);
    }
}

TEST(SystemShutdownCommand, RunsTheCommandOfAFallbackFolder)
{
    ShutdownLog log;
    // Nothing can be found on this PATH, which leaves the fallback folder as the only source.
    ScopedPath path("/nonexistent");
    SystemShutdownCommand command(30s, {ShutdownLog::standInFolder()});
    EXPECT_NO_THROW(waitForTask(command.schedule(3)));
    EXPECT_EQ(log.calls(), QStringList{QStringLiteral("+3")});
}

TEST(SystemShutdownCommand, NonZeroExitIsAFailure)
{
    ShutdownLog log(1);
    SystemShutdownCommand command;
    EXPECT_THROW(waitForTask(command.schedule(1)), ShutdownCommandError);
    // The call is in the log, so the error above comes from the exit code and not from a command
    // that never started.
    EXPECT_EQ(log.calls(), QStringList{QStringLiteral("+1")});
}

TEST(SystemShutdownCommand, MissingCommandIsAFailure)
{
    // Never the default fallback folders here: they hold the real command.
    QTemporaryDir empty;
    ShutdownLog log;
    ScopedPath path("/nonexistent");
    SystemShutdownCommand command(30s, {empty.path()});
    EXPECT_THROW(waitForTask(command.cancel()), ShutdownCommandError);
    // An empty log shows that the failure came before anything was run.
    EXPECT_TRUE(log.calls().isEmpty());
}

TEST(SystemShutdownCommand, TestsStartedWithoutTheStandInOnPathStillReachOnlyIt)
{
    // Keeps a child that runs this test from starting a child of its own.
    if (qEnvironmentVariableIsSet("VANTELO_TEST_CHILD"))
        GTEST_SKIP() << "the child run";
    // This very executable, started by hand with a system PATH.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    env.insert(QStringLiteral("VANTELO_TEST_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SystemShutdownCommand.RunsTheStandInFoundOnPath")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A GoogleTest program exits with 0 only when no selected test failed. The child's output is
    // added to the message to show which check broke.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();
}
