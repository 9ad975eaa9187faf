#include "app/root/system_tray.h"

#include "app/root/app_window.h"
#include "support/virtual_x_server.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

QAction *action(SystemTray &tray, const QString &label)
{
    for (QAction *a : tray.menu()->actions()) {
        if (a->text() == label)
            return a;
    }
    return nullptr;
}

// The window as the program first shows it, on a desktop with a tray.
bool showWithATray(AppWindow &window)
{
    window.setTrayAvailable(true);
    window.applyStartOptions();
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

TEST(SystemTray, MenuHasTheFourEntriesInOrder)
{
    AppWindow window;
    SystemTray tray(&window);
    QStringList labels;
    for (QAction *a : tray.menu()->actions())
        labels << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(labels, (QStringList{"Abrir", "Minimizar", "-", "Fechar"}));
}

TEST(SystemTray, MenuActionsAndIconEvents)
{
    AppWindow window;
    window.setTrayAvailable(true);
    SystemTray tray(&window);
    QSignalSpy destroyed(&window, &AppWindow::destroyRequested);
    window.show();

    action(tray, "Minimizar")->trigger();
    EXPECT_FALSE(window.isVisible()); // hidden, not minimised: the tray brings it back
    action(tray, "Abrir")->trigger();
    EXPECT_TRUE(window.isVisible());

    // A click shows the window, it never toggles it.
    tray.handleEvent("click");
    EXPECT_TRUE(window.isVisible());
    window.hide();
    tray.handleEvent("click");
    EXPECT_TRUE(window.isVisible());
    tray.handleEvent("middle-click"); // ignored
    EXPECT_TRUE(window.isVisible());

    // "Fechar" ends the program at once, whatever prevent-close says.
    window.setPreventClose(true);
    action(tray, "Fechar")->trigger();
    EXPECT_EQ(destroyed.count(), 1);
}

TEST(SystemTray, WithoutATrayMinimizarKeepsTheWindowOnTheTaskbar)
{
    AppWindow window;
    SystemTray tray(&window);
    window.show();
    QCoreApplication::processEvents();
    action(tray, "Minimizar")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    action(tray, "Abrir")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

// Back from the tray, by its menu or a click on its icon, the window stands
// where the user left it, at the size they left it, not where a window
// manager places a new window.
TEST(SystemTray, TheWindowComesBackWhereItWasLeft)
{
    AppWindow window;
    SystemTray tray(&window);
    ASSERT_TRUE(showWithATray(window));
    window.setGeometry(QRect(QPoint(137, 91), QSize(1100, 700)));
    QCoreApplication::processEvents();
    const QRect left = window.geometry();
    for (const char *back : {"Abrir", "click"}) {
        SCOPED_TRACE(back);
        action(tray, "Minimizar")->trigger();
        ASSERT_FALSE(window.isVisible());
        // Meanwhile the window system forgets it (a new window's place).
        window.move(0, 0);
        if (QString::fromLatin1(back) == QLatin1String("click"))
            tray.handleEvent("click");
        else
            action(tray, "Abrir")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.geometry(), left);
    }
}

// The same under a real window manager: the user drags the window (the
// manager moves it, the program never asks for that place), sends it to the
// tray and clicks the tray icon; the window stands where they left it, not
// where the manager places a new window. Runs under the virtual X server and
// window manager of SystemTrayUnderAWindowManager.TheServerCasesPass.
TEST(SystemTray, OnAWindowManagerTheWindowComesBackWhereTheUserLeftIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager (run by SystemTrayUnderAWindowManager)";
    AppWindow window;
    SystemTray tray(&window);
    ASSERT_TRUE(showWithATray(window));
    // The manager has framed it: its frame reaches beyond its contents.
    ASSERT_TRUE(waitUntil([&] { return window.frameGeometry() != window.geometry(); }, std::chrono::seconds(10)))
        << "no window manager framed the window";
    const QPoint placed = window.pos();
    const QPoint dragged = placed.x() > 300 ? QPoint(120, 90) : QPoint(600, 300);
    QProcess move;
    move.start(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(window.winId()),
                                           QString::number(dragged.x()), QString::number(dragged.y())});
    ASSERT_TRUE(move.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&] { return window.pos() != placed; }, std::chrono::seconds(10))) << "the window did not move";
    QCoreApplication::processEvents();
    const QRect left = window.geometry();
    for (const char *back : {"click", "Abrir"}) {
        SCOPED_TRACE(back);
        action(tray, "Minimizar")->trigger();
        ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
        if (QString::fromLatin1(back) == QLatin1String("click"))
            tray.handleEvent("click");
        else
            action(tray, "Abrir")->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(waitUntil([&] { return window.frameGeometry() != window.geometry(); }, std::chrono::seconds(10)));
        // What the manager did with it once it is framed again.
        pumpEvents(std::chrono::milliseconds(500));
        EXPECT_EQ(window.geometry(), left) << "placed at " << window.x() << "," << window.y();
    }
}

// The case above on a virtual X server with a window manager; skipped where
// either (or the tool that moves the window as the manager would) is missing.
TEST(SystemTrayUnderAWindowManager, TheServerCasesPass)
{
    for (const char *tool : {"xvfb-run", "openbox", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    // The manager first, then the test once the manager owns the screen.
    const QString script = QStringLiteral("openbox & manager=$!; "
                                          "for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null "
                                          "| grep -q 'window id' && break; sleep 0.05; done; "
                                          "\"$0\" --gtest_filter=*.OnAWindowManager*; status=$?; kill $manager; exit $status");
    expectPassUnderAVirtualXServer({QStringLiteral("sh"), QStringLiteral("-c"), script, QCoreApplication::applicationFilePath()},
                                   QStringLiteral("[  PASSED  ] 1 test"), std::chrono::seconds(120));
}
