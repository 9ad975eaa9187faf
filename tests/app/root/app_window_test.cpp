/*
 * Checks that the start options undo whatever state and size a window had, and that closing asks
 * the listeners or ends the window depending on setPreventClose.
 */
#include "app/root/app_window.h"

#include "app/root/window_listener.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

struct CountingListener : WindowListener
{
    void onWindowClose() override { ++requests; }
    int requests = 0;
};

} // namespace

TEST(AppWindow, StartOptionsRestoreTheStartSizeAndTitle)
{
    for (Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        AppWindow window;
        // A size and state unlike the start ones, so that applyStartOptions has something to undo.
        window.resize(1500, 1000);
        window.setWindowState(state);
        window.applyStartOptions();
        EXPECT_EQ(window.windowState(), Qt::WindowNoState) << state;
        EXPECT_EQ(window.size(), QSize(800, 600)) << state;
        EXPECT_EQ(window.minimumSize(), QSize(800, 600));
        EXPECT_EQ(window.windowTitle(), "Vantelo");
        // The window types share bits, so the type is compared whole, under the mask.
        EXPECT_NE(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool); // on the taskbar
        window.resize(500, 400);
        EXPECT_EQ(window.size(), QSize(800, 600)); // never smaller
    }
}

TEST(AppWindow, ClosingOnlyAsksTheListenersWhilePrevented)
{
    AppWindow window;
    CountingListener listener;
    window.addListener(&listener);
    QSignalSpy destroyed(&window, &AppWindow::destroyRequested);
    window.show();

    window.setPreventClose(true);
    window.close();
    EXPECT_EQ(listener.requests, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(destroyed.count(), 0);

    // Closing is still prevented here, so the count staying at 1 comes from the removal alone.
    window.removeListener(&listener);
    window.close();
    EXPECT_EQ(listener.requests, 1);

    window.setPreventClose(false);
    window.close();
    // The spy has counted since the start: only the last of the three closes asked for the end.
    EXPECT_EQ(destroyed.count(), 1);
}
