/*
 * Tests the socket link by which a second start makes the running instance show its window. A
 * RunningInstanceLink listens on a path in a temporary folder, askToShow() plays the second start,
 * and showRequested carries the request to whoever is connected. The asking side gets a plain true
 * or false, also when nobody listens.
 */
#include "app/root/running_instance_link.h"

#include "app/root/app_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

TEST(RunningInstanceLink, ASecondStartShowsTheHiddenWindowOfTheRunningOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = RunningInstanceLink::pathBeside(dir.filePath(QStringLiteral("vantelo.lock")));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("vantelo.socket")));
    AppWindow window;
    window.setTrayAvailable(true);
    RunningInstanceLink link(path);
    ASSERT_TRUE(link.listen()) << link.failure().toStdString();
    QObject::connect(&link, &RunningInstanceLink::showRequested, &window, [&window] { window.showWindow(); });
    window.show();
    window.hideWindow(); // in the tray
    // Without this check the last expectation could pass on a window that was never hidden.
    ASSERT_FALSE(window.isVisible());

    EXPECT_TRUE(RunningInstanceLink::askToShow(path));
    // The window is shown by the signal's handler, so the event loop has to run before the result
    // can be seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
}

TEST(RunningInstanceLink, ASocketLeftByACrashIsTakenOverAndStrangersAreIgnored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vantelo.socket"));
    {
        // An ordinary file occupies the path, so listen() has to cope with a name already taken.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    RunningInstanceLink link(path);
    ASSERT_TRUE(link.listen()) << link.failure().toStdString();
    QSignalSpy shown(&link, &RunningInstanceLink::showRequested);

    // One wrong word, one line that merely begins with "show", and 4096 bytes with no line end.
    for (const QByteArray &said : {QByteArrayLiteral("quit\n"), QByteArrayLiteral("show me everything\n"),
                                   QByteArray(4096, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(path);
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(said);
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
        // Runs the event loop while the stranger is still connected, giving the link time to read
        // what was said.
        QTest::qWait(50);
        socket.disconnectFromServer();
    }
    EXPECT_TRUE(RunningInstanceLink::askToShow(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 10000));
    // Leaves time for a late extra signal, which would raise the count to 2.
    QTest::qWait(100);
    EXPECT_EQ(shown.count(), 1);
}

TEST(RunningInstanceLink, WithNobodyListeningTheAskFailsAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(RunningInstanceLink::askToShow(dir.filePath(QStringLiteral("vantelo.socket")), 1000ms));
    EXPECT_FALSE(RunningInstanceLink::askToShow(QString()));
    RunningInstanceLink nowhere(QString{});
    EXPECT_FALSE(nowhere.listen());
}
