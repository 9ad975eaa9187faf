#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// Runs this test program again under a virtual X server of its own
// (xvfb-run, one 1920 x 1080 screen) for the cases that need a real X server,
// and expects them to pass, none skipped. `command` is what xvfb-run starts:
// the program with a test filter, or a shell line that starts a window
// manager before it. `passed` is the line that counts the cases that must
// pass ("[  PASSED  ] 4 tests").
inline void expectPassUnderAVirtualXServer(const QStringList &command, const QString &passed,
                                           std::chrono::milliseconds timeout)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("xvfb-run"),
                QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                            QStringLiteral("-screen 0 1920x1080x24 -nolisten tcp")}
                    + command);
    ASSERT_TRUE(child.waitForStarted(10000)) << "xvfb-run: " << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(int(timeout.count())));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(passed)) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << output.toStdString();
}
