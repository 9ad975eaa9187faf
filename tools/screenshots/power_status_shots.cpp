// The home page on battery, its dialogs closed: as it first shows, after the
// window was shrunk to 800 pixels and given its width back, and after it came
// back from the tray. On an X server the power-status pulse is drawn there,
// not by Qt: each picture is also checked against what the server shows in
// the indicator's box, and a difference is reported on stderr.
#include "route_shots.h"
#include "shot_helpers.h"
#include "simulator_control.h"

#include "app/app_widget.h"
#include "app/core/ui/status_widgets/ups_power_status_core.h"
#include "app/root/app_window.h"
#include "app/root/root_page.h"
#include "app/root/system_tray.h"
#include "support/image_difference.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// What the X server shows in the indicator's box against Qt's painting of
// it, sampled into a step of the pulse.
void checkOnScreen(QWidget *window, UpsPowerStatusCore *indicator, const QString &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QRect box(indicator->mapTo(window, QPoint(0, 0)), indicator->size());
    for (int sample = 0; sample < 10; ++sample) {
        const int shown = indicator->serverFramesShown();
        shots::waitFor([&] { return indicator->serverFramesShown() != shown; }, 1000);
        shots::settle(40);
        const int at = indicator->serverFramesShown();
        const QImage server = window->screen()
                                  ->grabWindow(window->winId(), box.x(), box.y(), box.width(), box.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage painted = window->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        if (indicator->serverFramesShown() != at)
            continue;
        const int difference = largestDifference(server, painted);
        if (difference > 3)
            std::fprintf(stderr, "power status %s: the screen differs from Qt's painting by %d\n",
                         qPrintable(state), difference);
        return;
    }
    std::fprintf(stderr, "power status %s: no steady frame to compare\n", qPrintable(state));
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    QWidget *current = router.currentPage();
    auto *page = current ? current->findChild<RootPage *>() : nullptr;
    if (!page && current)
        page = qobject_cast<RootPage *>(current);
    AppWindow *window = page ? AppWindow::of(page) : nullptr;
    auto *app = window ? window->findChild<AppWidget *>() : nullptr;
    auto *indicator = page ? page->findChild<UpsPowerStatusCore *>() : nullptr;
    if (!window || !app || !app->tray() || !indicator)
        return;
    const auto shoot = [&](const QString &state) {
        save(state);
        checkOnScreen(window, indicator, state);
    };
    if (simulatorControl(QStringLiteral("mains fail"))
        && shots::waitFor([&] { return indicator->status() == UpsPowerStatus::batteryMode; }, 10000)) {
        // The mains-failure notice stands over the page: closed, as a user would.
        shots::settle(300);
        shots::closeDialogs(page);
        shots::settle(600);
        shoot(QStringLiteral("on_battery"));

        const QSize size = window->size();
        window->resize(800, size.height());
        shots::settle(300);
        window->resize(size);
        shots::settle(600);
        shoot(QStringLiteral("on_battery_after_resize"));

        const bool hadTray = window->trayAvailable();
        window->setTrayAvailable(true);
        window->hideWindow();
        shots::settle(500);
        app->tray()->handleEvent(QStringLiteral("click"));
        shots::waitFor([&] { return window->isVisible(); }, 5000);
        shots::settle(700);
        shots::closeDialogs(page);
        shots::settle(300);
        shoot(QStringLiteral("on_battery_after_tray"));
        window->setTrayAvailable(hadTray);
    }
    simulatorControl(QStringLiteral("mains return"));
    shots::waitFor([&] { return indicator->status() != UpsPowerStatus::batteryMode; }, 10000);
    shots::settle(300);
    shots::closeDialogs(page);
    shots::settle(300);
}

} // namespace

RouteShots powerStatusShots() { return {QStringLiteral("/"), {}, states}; }
