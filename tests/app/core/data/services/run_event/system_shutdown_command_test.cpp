#include "app/core/data/services/run_event/system_shutdown_command.h"
#include "support/wait_for_task.h"
#include "support/shutdown_log.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(SystemShutdownCommand, RunsTheStandInFoundOnPath)
{
    // Every test of this program depends on this: the real command is never reached.
    ASSERT_TRUE(QStandardPaths::findExecutable(QStringLiteral("shutdown")).endsWith(QStringLiteral("tests/support/bin/shutdown")));

    ShutdownLog log;
    SystemShutdownCommand command;
    EXPECT_NO_THROW(waitForTask(command.schedule(5)));
    EXPECT_NO_THROW(waitForTask(command.cancel()));
    EXPECT_EQ(log.calls(), (QStringList{QStringLiteral("+5"), QStringLiteral("-c")}));
}

TEST(SystemShutdownCommand, NonZeroExitIsAFailure)
{
    ShutdownLog log(1);
    SystemShutdownCommand command;
    EXPECT_THROW(waitForTask(command.schedule(1)), ShutdownCommandError);
    EXPECT_EQ(log.calls(), QStringList{QStringLiteral("+1")});
}

TEST(SystemShutdownCommand, MissingCommandIsAFailure)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    SystemShutdownCommand command;
    EXPECT_THROW(waitForTask(command.cancel()), ShutdownCommandError);
    qputenv("PATH", path);
}
