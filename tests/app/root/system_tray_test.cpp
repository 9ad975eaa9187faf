#include "app/root/system_tray.h"

#include "app/root/app_window.h"

#include <gtest/gtest.h>

#include <QAction>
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
    window.setTrayAvailable(true);
    window.applyStartOptions();
    SystemTray tray(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
