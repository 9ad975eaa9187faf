#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

// The stand-in must shadow the real command in every test run.
TEST(BuildEnvironment, ShutdownOnPathIsTheRecordingStandIn)
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("shutdown"));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.endsWith(QStringLiteral("tests/support/bin/shutdown"))) << found.toStdString();
}
