// The whole program idle on its home page, as a user leaves it: the real
// window (root module with the core, the page frame, the app-wide dialogs)
// against the UPS simulator, polled once a second. Once the cards show the
// UPS's values and the first-start tutorial has been closed, it measures
// SECONDS with the window shown on the home page, then SECONDS with the
// window hidden as the tray leaves it: processor time, paints, resident
// memory, and over the same spans the processor time of the simulator, the
// floors (a bare poll of a simulator of its own, in C and in Python) and the
// X server, given by their process ids in UPS_SIMULATOR_PID, IDLE_FLOOR_PID,
// IDLE_PYTHON_FLOOR_PID and X_SERVER_PID; exact nanoseconds of run time.
// With --route the user goes on from home to that page (only
// "/block_monitoring/") and both spans are measured there. With --rounds N
// the spans are measured N times in turn, and each span's median round
// (by its ratio to the C floor) is printed. Between them, with
// UPS_SIMULATOR_CONTROL naming the simulator's control input, the mains fail
// and SECONDS are measured on battery, the dialogs closed; --frames DIR
// writes three frames of the pulsing power-status icon in both themes there
// first.
//
//     home-idle-benchmark [seconds] [--route /block_monitoring/] [--rounds N] [--frames DIR]   (default 60 s, 1 round)
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/ui/status_widgets/ups_power_status_core.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/root/app_window.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_event.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_state.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"
#include "platform/modular/router.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include "process_time.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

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

// Counts the paint events of every widget, and of each kind of widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QHash<QByteArray, int> byWidget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            ++byWidget[QByteArray(watched->metaObject()->className()) + ' ' + watched->objectName().toUtf8()];
        }
        return QObject::eventFilter(watched, event);
    }
};

// Which widgets painted most, from the counts of `before` to `after`.
void printPainters(const QHash<QByteArray, int> &before, const QHash<QByteArray, int> &after)
{
    std::vector<std::pair<int, QByteArray>> painted;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (const int n = it.value() - before.value(it.key()); n > 0)
            painted.emplace_back(n, it.key());
    }
    std::sort(painted.begin(), painted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("  painted most:");
    for (size_t i = 0; i < painted.size() && i < 12; ++i)
        std::printf("%s %s %d", i ? "," : "", painted[i].second.constData(), painted[i].first);
    std::printf("\n");
}

struct Span {
    double seconds = 0;
    benchmark::Spent spent;
    int paints = 0;
    int readings = 0;

    double percent(double cpu) const { return cpu >= 0 ? 100.0 * cpu / seconds : -1; }
    // The program's cost, with the X server's drawing for it when it has one.
    double total() const { return spent.program + std::max(0.0, spent.xServer); }
};

Span measure(int seconds, const benchmark::Others &others, PaintCounter &counter, const int &readings)
{
    Span span;
    const int paints = counter.paints;
    const int read = readings;
    const benchmark::Spent start = benchmark::Spent::now(others);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    span.seconds = double(wall.elapsed()) / 1000.0;
    span.spent = benchmark::Spent::now(others) - start;
    span.paints = counter.paints - paints;
    span.readings = readings - read;
    return span;
}

void print(const char *name, const Span &span)
{
    std::printf("%s: %.1f s, %d readings, %d paints; processor %.4f s = %.4f %% of one core", name, span.seconds,
                span.readings, span.paints, span.spent.program, span.percent(span.spent.program));
    if (span.spent.xServer >= 0)
        std::printf(", X server %.4f %%, together %.4f %%", span.percent(span.spent.xServer),
                    span.percent(span.total()));
    if (span.spent.floor > 0)
        std::printf("; C floor %.4f %% (%.2fx)", span.percent(span.spent.floor), span.total() / span.spent.floor);
    if (span.spent.pythonFloor > 0)
        std::printf("; Python floor %.4f %%", span.percent(span.spent.pythonFloor));
    if (span.spent.simulator >= 0)
        std::printf(" (simulator: %.4f %%)", span.percent(span.spent.simulator));
    std::printf("\n");
}

// The median round, by its ratio to the C floor (without a floor, by the
// program's and the X server's figure): every figure it prints, the floors
// included, comes from that one round.
void printMedianRound(const char *name, std::vector<Span> spans)
{
    auto key = [](const Span &span) {
        return span.spent.floor > 0 ? span.total() / span.spent.floor : span.total();
    };
    std::sort(spans.begin(), spans.end(), [&](const Span &a, const Span &b) { return key(a) < key(b); });
    const Span &span = spans[(spans.size() - 1) / 2];
    std::printf("median round of %zu, %s: program %.4f %%", spans.size(), name, span.percent(span.spent.program));
    if (span.spent.xServer >= 0)
        std::printf(", X server %.4f %%, together %.4f %%", span.percent(span.spent.xServer),
                    span.percent(span.total()));
    if (span.spent.floor > 0)
        std::printf("; C floor %.4f %%; ratio %.2fx", span.percent(span.spent.floor), span.total() / span.spent.floor);
    if (span.spent.pythonFloor > 0)
        std::printf("; Python floor %.4f %%", span.percent(span.spent.pythonFloor));
    std::printf("\n");
}

// Every round taken together: the sums of each figure over the rounds' spans.
// A ratio of two sums swings less than any one round's ratio, whose spans
// each carry the machine's noise of their minute.
Span pooled(const std::vector<Span> &spans)
{
    Span all;
    const auto add = [](double &sum, double v) { sum = sum < 0 || v < 0 ? -1 : sum + v; };
    all.spent.simulator = all.spent.floor = all.spent.pythonFloor = all.spent.xServer = 0;
    for (const Span &span : spans) {
        all.seconds += span.seconds;
        all.readings += span.readings;
        all.paints += span.paints;
        all.spent.program += span.spent.program;
        add(all.spent.simulator, span.spent.simulator);
        add(all.spent.floor, span.spent.floor);
        add(all.spent.pythonFloor, span.spent.pythonFloor);
        add(all.spent.xServer, span.spent.xServer);
    }
    return all;
}

// The ratio of each round on battery to its round on the mains: the median
// round's, and that of the rounds taken together.
void printBatteryRatios(const std::vector<Span> &mains, const std::vector<Span> &battery)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < battery.size() && i < mains.size(); ++i)
        ratios.push_back(battery[i].total() / std::max(1e-9, mains[i].total()));
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    const std::vector<Span> paired(mains.begin(), mains.begin() + std::ptrdiff_t(ratios.size()));
    std::printf("on battery / on the mains, X server counted, %zu rounds: median %.2fx, all together %.2fx\n",
                ratios.size(), ratios[(ratios.size() - 1) / 2],
                pooled(battery).total() / std::max(1e-9, pooled(paired).total()));
}

// A control line ("mains fail") to the simulator the program polls, through
// the control input named by UPS_SIMULATOR_CONTROL; false without one.
bool controlSimulator(const QByteArray &line)
{
    QFile control(qEnvironmentVariable("UPS_SIMULATOR_CONTROL"));
    if (control.fileName().isEmpty() || !control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    return control.write(line + '\n') == line.size() + 1;
}

// Closes every dialog the shell shows (the mains failure opens some), until
// none has come for two seconds.
void closeDialogs(AppWidget &root)
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 2000) {
        if (root.canPop()) {
            root.pop();
            quiet.restart();
        }
        runFor(200);
    }
}

bool darkTheme(AppWidget &root)
{
    const auto *loaded = root.themeBloc()->stateAs<AppThemeLoadedState>();
    return loaded && loaded->isDark;
}

// Three frames of the power-status indicator pulsing on battery (full,
// a step down, 40 %), in the theme shown and then in the other one, written to
// `folder` as power_status_battery_<theme>_<n>.png; the theme is put back.
void captureFrames(QWidget &window, AppWidget &root, const QString &folder)
{
    const bool startedDark = darkTheme(root);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            root.themeBloc()->add<ToggleAppThemeEvent>();
            waitUntil([&] { return darkTheme(root) != startedDark; }, 5000);
            runFor(1000);
        }
        const QString theme = darkTheme(root) ? QStringLiteral("dark") : QStringLiteral("light");
        const qreal targets[] = {1.0, 0.7, 0.4};
        for (int n = 0; n < 3; ++n) {
            auto *indicator = window.findChild<UpsPowerStatusCore *>();
            const auto atTarget = [&] { return std::abs(indicator->iconOpacity() - targets[n]) < 0.04; };
            for (int attempt = 0; indicator && attempt < 10; ++attempt) {
                if (!waitUntil(atTarget, 5000))
                    break;
                // A little into the step: the server copies it at its time.
                runFor(40);
                if (!atTarget())
                    continue;
                const QRect around =
                    QRect(indicator->mapTo(&window, QPoint(0, 0)), indicator->size()).adjusted(-12, -12, 12, 12);
                // What the X server shows, where it keeps the frames itself.
                const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                                         ? window.screen()->grabWindow(window.winId(), around.x(), around.y(),
                                                                       around.width(), around.height())
                                         : window.grab(around);
                shot.save(QStringLiteral("%1/power_status_battery_%2_%3.png").arg(folder, theme).arg(n + 1));
                break;
            }
        }
    }
    if (darkTheme(root) != startedDark) {
        root.themeBloc()->add<ToggleAppThemeEvent>();
        waitUntil([&] { return darkTheme(root) == startedDark; }, 5000);
    }
}

// The window shown on battery: the mains fail, the indicator says so, the
// dialogs are closed; then a span is measured, and the mains come back.
std::optional<Span> measureOnBattery(QWidget &window, AppWidget &root, int seconds, const benchmark::Others &others,
                                     PaintCounter &counter, const int &readings, const QString &framesFolder)
{
    auto *indicator = window.findChild<UpsPowerStatusCore *>();
    const auto shows = [&](UpsPowerStatus status) {
        indicator = window.findChild<UpsPowerStatusCore *>();
        return indicator && indicator->status() == status;
    };
    if (!controlSimulator("mains fail") || !waitUntil([&] { return shows(UpsPowerStatus::batteryMode); }, 15000)) {
        std::fprintf(stderr, "home-idle-benchmark: no span on battery (UPS_SIMULATOR_CONTROL unset, or the window "
                             "never showed the battery)\n");
        return std::nullopt;
    }
    closeDialogs(root);
    runFor(2000);
    if (!framesFolder.isEmpty()) {
        captureFrames(window, root, framesFolder);
        runFor(2000);
    }
    const QHash<QByteArray, int> before = counter.byWidget;
    Span span = measure(seconds, others, counter, readings);
    print("shown on battery", span);
    printPainters(before, counter.byWidget);
    controlSimulator("mains return");
    waitUntil([&] { return !shows(UpsPowerStatus::batteryMode); }, 15000);
    closeDialogs(root);
    return span;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    int seconds = 60;
    int rounds = 1;
    QString route;
    QString framesFolder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--route") && i + 1 < args.size())
            route = args[++i];
        else if (args[i] == QLatin1String("--frames") && i + 1 < args.size())
            framesFolder = args[++i];
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else
            seconds = args[i].toInt();
    }
    if (!route.isEmpty() && !route.endsWith(QLatin1Char('/')))
        route += QLatin1Char('/');
    if (seconds <= 0 || rounds <= 0 || (!route.isEmpty() && route != QLatin1String("/block_monitoring/"))) {
        std::fprintf(stderr, "usage: home-idle-benchmark [seconds] [--route /block_monitoring/] [--rounds N] [--frames DIR]\n");
        return 2;
    }
    const benchmark::Others others;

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
    const QByteArray shownOn = "shown on " + (route.isEmpty() ? QByteArray("the home page") : route.toUtf8());
    std::vector<Span> shown, hidden, onBattery;
    for (int round = 0; round < rounds; ++round) {
        if (round > 0) {
            window.show(); // back from the tray
            runFor(2000);
        }
        const QHash<QByteArray, int> before = counter.byWidget;
        shown.push_back(measure(seconds, others, counter, readings));
        print(shownOn.constData(), shown.back());
        printPainters(before, counter.byWidget);
        if (std::optional<Span> battery = measureOnBattery(window, *root, seconds, others, counter, readings,
                                                                        round == 0 ? framesFolder : QString())) {
            onBattery.push_back(*battery);
            std::printf("on battery / on the mains, X server counted: %.2fx\n",
                        battery->total() / std::max(1e-9, shown.back().total()));
        }
        window.hide(); // as the tray does: the window goes, the program stays
        hidden.push_back(measure(seconds, others, counter, readings));
        print("hidden", hidden.back());
        std::fflush(stdout);
    }
    if (rounds > 1) {
        printMedianRound(shownOn.constData(), shown);
        if (!onBattery.empty())
            printMedianRound("shown on battery", onBattery);
        printMedianRound("hidden", hidden);
        print((shownOn + ", all rounds together").constData(), pooled(shown));
        if (!onBattery.empty())
            print("shown on battery, all rounds together", pooled(onBattery));
        print("hidden, all rounds together", pooled(hidden));
        printBatteryRatios(shown, onBattery);
    }
    std::printf("resident after the tutorial closed %.1f MiB, at the end %.1f MiB (peak %.1f MiB)\n", resident,
                statusMiB("VmRSS"), statusMiB("VmHWM"));
    window.setPreventClose(false);
    return 0;
}
