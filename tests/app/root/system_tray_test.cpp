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
