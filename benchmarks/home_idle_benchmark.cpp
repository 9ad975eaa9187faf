// The whole program idle on its home page, as a user leaves it: the real
// window (root module with the core, the page frame, the app-wide dialogs)
// against the UPS simulator, polled once a second. Once the cards show the
// UPS's values and the first-start tutorial has been closed, it measures
// SECONDS with the window shown on the home page, then SECONDS with the
// window hidden as the tray leaves it: processor time, paints, resident
// memory, and the simulator's own processor time over the same spans (its
// process id in UPS_SIMULATOR_PID). With --route the user goes on from home
// to that page (only "/block_monitoring/") and both spans are measured there.
//
//     home-idle-benchmark [seconds] [--route /block_monitoring/]   (default 60 each)
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/root/app_window.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "platform/modular/router.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User + system time of another process, from /proc; -1 without one.
double processorSecondsOf(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // Fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th of them.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename W>
W *shownPage(Router &router)
{
    QWidget *page = router.currentPage();
    if (!page)
        return nullptr;
    if (auto *w = qobject_cast<W *>(page))
        return w;
    return page->findChild<W *>();
}

UpsStatusMonitoringPage *homePage(Router &router)
{
    return shownPage<UpsStatusMonitoringPage>(router);
}

bool showsTutorial(QWidget &window)
{
    for (TutorialPopupCore *popup : window.findChildren<TutorialPopupCore *>()) {
        if (popup->isVisible())
            return true;
    }
    return false;
}

// The first visit of a page opens its tutorial; the user closes it.
bool closeTutorial(QWidget &window, AppWidget &root)
{
    // Until the dialog layer holds it, it cannot be closed.
    if (waitUntil([&] { return showsTutorial(window) && root.canPop(); }, 10000)) {
        // One close at a time: the dialog stays in the tree while it leaves.
        for (int tries = 0; tries < 3 && showsTutorial(window); ++tries) {
            if (root.canPop())
                root.pop();
            waitUntil([&] { return !showsTutorial(window); }, 3000);
        }
        if (showsTutorial(window)) {
            std::fprintf(stderr, "home-idle-benchmark: the tutorial did not close\n");
            return false;
        }
    } else {
        std::printf("no tutorial was shown\n");
    }
    return true;
}

// Counts the paint events of every widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Span {
    double seconds = 0;
    double cpu = 0;
    double simulatorCpu = -1;
    int paints = 0;
    int readings = 0;
};

Span measure(int seconds, qint64 simulator, PaintCounter &counter, const int &readings)
{
    Span span;
    const int paints = counter.paints;
    const int read = readings;
    const double cpu = processorSeconds();
    const double simulatorCpu = processorSecondsOf(simulator);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    span.seconds = double(wall.elapsed()) / 1000.0;
    span.cpu = processorSeconds() - cpu;
    if (simulatorCpu >= 0)
        span.simulatorCpu = processorSecondsOf(simulator) - simulatorCpu;
    span.paints = counter.paints - paints;
    span.readings = readings - read;
    return span;
}

void print(const char *name, const Span &span)
{
    std::printf("%s: %.1f s, %d readings, %d paints; processor %.3f s = %.3f %% of one core", name, span.seconds,
                span.readings, span.paints, span.cpu, 100.0 * span.cpu / span.seconds);
    if (span.simulatorCpu >= 0)
        std::printf(" (simulator: %.3f s = %.3f %%)", span.simulatorCpu, 100.0 * span.simulatorCpu / span.seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    int seconds = 60;
    QString route;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--route") && i + 1 < args.size())
            route = args[++i];
        else
            seconds = args[i].toInt();
    }
    if (!route.isEmpty() && !route.endsWith(QLatin1Char('/')))
        route += QLatin1Char('/');
    if (seconds <= 0 || (!route.isEmpty() && route != QLatin1String("/block_monitoring/"))) {
        std::fprintf(stderr, "usage: home-idle-benchmark [seconds] [--route /block_monitoring/]\n");
        return 2;
    }
    const qint64 simulator = qEnvironmentVariableIntValue("UPS_SIMULATOR_PID");

    auto router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    router->start();
    window.resize(800, 600);
    window.show();
    if (!waitUntil([&] { return root->themeBloc()->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "home-idle-benchmark: the theme did not load\n");
        return 1;
    }
    // The rating is asked again every 30 s until the UPS answers it.
    UpsStatusMonitoringPage *page = nullptr;
    if (!waitUntil([&] { return (page = homePage(*router)) && page->bloc()->stateIs<ConnectedState>(); }, 90000)) {
        std::fprintf(stderr, "home-idle-benchmark: the home page showed no values within 90 s\n");
        return 1;
    }
    if (!closeTutorial(window, *root))
        return 1;
    BlocBase *shownBloc = page->bloc().get();
    if (!route.isEmpty()) {
        router->navigate(route);
        BlockMonitoringPage *diagram = nullptr;
        if (!waitUntil([&] {
                return (diagram = shownPage<BlockMonitoringPage>(*router))
                       && diagram->bloc()->stateIs<BlockMonitoring::ConnectedState>();
            }, 30000)) {
            std::fprintf(stderr, "home-idle-benchmark: %s showed no values within 30 s\n", qPrintable(route));
            return 1;
        }
        if (!closeTutorial(window, *root))
            return 1;
        shownBloc = diagram->bloc().get();
    }
    runFor(2000); // the dialog's exit and the last layouts

    int readings = 0;
    QObject::connect(shownBloc, &BlocBase::stateChanged, &app, [&] { ++readings; });
    PaintCounter counter;
    app.installEventFilter(&counter);
    const double resident = statusMiB("VmRSS");
    const Span shown = measure(seconds, simulator, counter, readings);
    window.hide(); // as the tray does: the window goes, the program stays
    const Span hidden = measure(seconds, simulator, counter, readings);

    const QByteArray shownOn = "shown on " + (route.isEmpty() ? QByteArray("the home page") : route.toUtf8());
    print(shownOn.constData(), shown);
    print("hidden", hidden);
    std::printf("resident after the tutorial closed %.1f MiB, at the end %.1f MiB (peak %.1f MiB)\n", resident,
                statusMiB("VmRSS"), statusMiB("VmHWM"));
    window.setPreventClose(false);
    return 0;
}
