// Starts the UPS simulator on a pseudo-terminal and the real window (root
// module, core, frame) against it, enters the block diagram from the drawer
// as a user does, and renders it from its live readings: on the mains and
// during a mains failure, both themes, 800, 1280 and 1920 pixels wide.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/ui/controls/button_core.h"
#include "app/root/app_window.h"
#include "app/root/menu_item_widget.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "platform/modular/router.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until done() holds, so timers, the simulator's output and repaints go on
// while main() waits. The condition is tested before the deadline, so it is asked at least once
// even with a limit of 0; the short sleep keeps the loop from spinning.
bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void settle(int ms)
{
    // A condition that never holds turns the wait into a plain pause with events still running;
    // the false result is expected.
    waitUntil([] { return false; }, ms);
}

class Simulator
{
public:
    bool start(const QString &executable, const QString &link)
    {
        m_process.setProgram(executable);
        m_process.setArguments({QStringLiteral("--link"), link});
        m_process.start();
        // Started is not ready: the link appears some time after the process does, and main()
        // names it as a port only once it exists.
        return m_process.waitForStarted(5000) && waitUntil([&] { return QFileInfo::exists(link); }, 10000);
    }
    bool control(const QString &line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        // Fails on an answer that does not begin with ok and on none within 5 s; reading the
        // answer also keeps the commands in step, one line out and one line back.
        return waitUntil([&] { return m_process.canReadLine(); }, 5000) && m_process.readLine().startsWith("ok");
    }
    // Asks the process to quit and kills it only if it has not ended after 3 s. main() declares
    // the simulator before the router and the window, so it outlives both.
    ~Simulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000))
                m_process.kill();
        }
    }

private:
    QProcess m_process;
};

template <typename W>
W *onPage(Router &router)
{
    // The page shown may be a W itself or hold one further down; null means neither, which
    // enterFromDrawer() also uses to see whether the navigation has arrived.
    QWidget *page = router.currentPage();
    if (!page)
        return nullptr;
    if (auto *w = qobject_cast<W *>(page))
        return w;
    return page->findChild<W *>();
}

// Opens the drawer of the page shown and taps its "Monitor" entry.
bool enterFromDrawer(Router &router)
{
    auto *frame = onPage<RootPage>(router);
    if (!frame)
        return false;
    frame->openDrawer();
    settle(300);
    for (MenuItemWidget *item : frame->drawer()->findChildren<MenuItemWidget *>()) {
        if (item->title() == QLatin1String("Monitor")) {
            QTest::mouseClick(item, Qt::LeftButton);
            return waitUntil([&] { return onPage<BlockMonitoringPage>(router) != nullptr; }, 10000);
        }
    }
    return false;
}

// Taps the button labelled `label` of a dialog that shows within a few
// seconds (the first visit's tutorial, the mains-failure notice).
void dismiss(QWidget &window, const QString &label)
{
    // No such button within 3 s is no error: the call just returns, so it also serves where the
    // dialog may not come. The pause after the click lets the dialog leave before the next step.
    ButtonCore *skip = nullptr;
    waitUntil(
        [&] {
            for (ButtonCore *button : window.findChildren<ButtonCore *>()) {
                if (button->isVisible() && button->props().label == label)
                    skip = button;
            }
            return skip != nullptr;
        },
        3000);
    if (skip) {
        QTest::mouseClick(skip, Qt::LeftButton);
        settle(600);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir work;
    // Data and settings go to a temporary directory, so each run is a first visit and the user's
    // own files stay out of it; the variables are set before QApplication and the app module
    // exist.
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    // Nothing needs the internet here: reachability asks a closed loopback port.
    qputenv("VANTELO_REACHABILITY_ENDPOINTS", "http://127.0.0.1:9/");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vantelo-block-screenshots <dir>\n");
        return 2;
    }
    const QString out = args.at(1);
    QDir().mkpath(out);

    Simulator simulator;
    const QString link = work.filePath(QStringLiteral("ttyUPS"));
    const QString simulatorPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ups-simulator");
    if (!simulator.start(simulatorPath, link)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simulatorPath));
        return 1;
    }
    // Points the program at the simulator's link, and is set before AppModule is built so that it
    // is there when the ports are searched.
    qputenv("UPS_SERIAL_EXTRA_PORTS", (link + QStringLiteral("=0403:6001")).toLocal8Bit());

    auto router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    router->start();
    window.resize(800, 600);
    window.show();
    auto theme = root->themeBloc();
    if (!waitUntil([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }
    // Each page's tutorial comes at its first visit and would stand over it.
    dismiss(window, QStringLiteral("Pular tutorial"));
    if (!enterFromDrawer(*router)) {
        std::fprintf(stderr, "the drawer did not lead to the block diagram\n");
        return 1;
    }
    dismiss(window, QStringLiteral("Pular tutorial"));

    // A refused command or an unsaved picture is remembered and turns the exit code to 1, but the
    // remaining pictures are still tried.
    bool ok = true;
    struct Shot
    {
        const char *name;
        QStringList controls;
    };
    // Settings carry over from shot to shot: on_battery keeps the temperature of 31.0 set by
    // normal.
    const Shot shots[] = {
        {"normal", {QStringLiteral("mains return"), QStringLiteral("set load 034"), QStringLiteral("set temperature 31.0")}},
        {"on_battery", {QStringLiteral("mains fail"), QStringLiteral("set load 078")}},
    };
    const QSize sizes[] = {{800, 600}, {1280, 800}, {1920, 1080}};
    for (const Shot &shot : shots) {
        for (const QString &line : shot.controls)
            ok &= simulator.control(line);
        if (QLatin1String(shot.name) == QLatin1String("on_battery"))
            dismiss(window, QStringLiteral("Ok"));
        // The first shot ends on the light theme, so the second begins by toggling back to dark.
        for (bool dark : {true, false}) {
            if (theme->showsDark() != dark) {
                theme->add<ToggleAppThemeEvent>();
                waitUntil([&] { return theme->showsDark() == dark; }, 10000);
            }
            BlockMonitoringPage *page = onPage<BlockMonitoringPage>(*router);
            if (!page) {
                std::fprintf(stderr, "the block diagram is not shown\n");
                return 1;
            }
            // Two readings after the change, so the whole page shows it (the
            // rating is asked again every 30 s until the UPS answers it).
            const auto seen = std::make_shared<int>(0);
            // The connection stays after this round ends, so the lambda shares ownership of its
            // counter; a plain local would be gone by the next state change.
            QObject::connect(page->bloc().get(), &BlocBase::stateChanged, page, [seen] { ++*seen; });
            if (!waitUntil([&] { return page->bloc()->stateIs<BlockMonitoring::ConnectedState>() && *seen >= 2; },
                           90000)) {
                std::fprintf(stderr, "no values from the simulator\n");
                return 1;
            }
            for (const QSize &size : sizes) {
                window.resize(size);
                settle(400);
                // Gives names such as block_monitoring_normal_800_dark.png, twelve in all. The
                // arguments go in together, so a percent sign in the output path is not taken for
                // a placeholder.
                const QString file = QStringLiteral("%1/block_monitoring_%2_%3_%4.png")
                                         .arg(out, QLatin1String(shot.name), QString::number(size.width()),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"));
                ok &= window.grab().save(file);
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    window.setPreventClose(false);
    return ok ? 0 : 1;
}
