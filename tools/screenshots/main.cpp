// Starts the UPS simulator on a pseudo-terminal and the real program's window
// (root module, core, app widget, frame) against it, and enters every route
// as a user does: from the drawer where the route has an entry, by its path
// where it has none. Each page is written as <route>_<width>_<theme>.png at
// the window widths 800, 1280 and 1920 in the dark and the light theme, with
// the first-start tutorial and the open drawer besides, and the states that
// screens add (route_shots.h). Reachability asks a loopback server, so no
// public host is asked.
#include "route_shots.h"
#include "shot_helpers.h"
#include "simulator_control.h"
#include "support/root_page_of.h"
#include "tutorial_pictures.h"

#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/app_window.h"
#include "app/root/application_identity.h"
#include "app/root/desktop_host_bindings.h"
#include "app/root/qt_translations.h"
#include "app/root/drawer_component.h"
#include "app/root/drawer_expansion_widget.h"
#include "app/root/root_page.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/di/injector.h"
#include "platform/modular/router.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A page to visit and the way to it. The three drawer texts are also the endings of the drawer
// widgets' object names, so they must match those exactly, accents included.
struct Route
{
    QString path;
    QString group;  // empty for a top-level entry or a route without one
    QString nested; // empty outside a nested group
    QString entry;  // empty: entered by its path
};

// The order matters: main takes first() as the home page and at(5) as the page under the open
// drawer. Pictures are also taken in this order, whatever the order on the command line.
QList<Route> allRoutes()
{
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    return {
        {s("/"), {}, {}, s("Início")},
        {s("/block_monitoring/"), {}, {}, s("Monitor")},
        {s("/scheduled_task_list/schedule_tasks/"), s("Painel de Controle"), s("Agendamento de tarefas"),
         s("Agendar Tarefas")},
        {s("/scheduled_task_list/"), s("Painel de Controle"), s("Agendamento de tarefas"),
         s("Lista de Tarefas Agendadas")},
        {s("/events_and_failures/"), s("Painel de Controle"), {}, s("Histórico de Eventos e Falhas")},
        {s("/status_history/"), s("Painel de Controle"), {}, s("Histórico do UPS")},
        {s("/autonomy_test/"), s("Painel de Controle"), {}, s("Histórico de Testes de Autonomia")},
        {s("/ups_history_management/"), s("Configurações"), {}, s("Gestão do Histórico do UPS")},
        {s("/oberix/"), s("Configurações"), s("Conexão"), s("Conexão Oberix")},
        {s("/email_server/"), s("Configurações"), s("Conexão"), s("Alertas por E-mail")},
        {s("/telegram/"), s("Configurações"), s("Conexão"), s("Alertas por Telegram")},
        {s("/shutdown/"), s("Configurações"), {}, s("Shutdown")},
        {s("/server/"), {}, {}, {}},
        {s("/snmp/"), {}, {}, {}},
        {s("/remote_connection/"), {}, {}, {}},
        {s("/proxy/"), {}, {}, {}},
        {s("/scheduled_task_list/edit_tasks/1"), {}, {}, {}},
    };
}

// "/" is "home"; "/scheduled_task_list/schedule_tasks/" is
// "scheduled_task_list_schedule_tasks".
QString fileNameOf(const QString &path)
{
    // Traced: "/scheduled_task_list/edit_tasks/1" loses its first slash, has none at the end, and
    // becomes "scheduled_task_list_edit_tasks_1". For "/" nothing is left after the first step,
    // hence the fallback name.
    QString name = path;
    name.remove(0, name.startsWith(QLatin1Char('/')) ? 1 : 0);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name.isEmpty() ? QStringLiteral("home") : name;
}

// Polls the condition while the event loop runs, so timers, animations, sockets and the child
// process go on meanwhile. The condition is tested before the deadline, so one that already holds
// returns at once. False means the time ran out, and the caller decides whether that matters.
bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Keeps the loop from taking a whole processor core while nothing happens.
        QThread::msleep(5);
    }
    return true;
}

// The condition never holds, so the full time passes with events being handled. A plain sleep
// would freeze the animations it waits for.
void settle(int ms) { waitUntil([] { return false; }, ms); }

// Owns the simulator's process and talks to it in lines: one command out, one answer back. Answers
// carry no mark of their command, so commands must go one at a time.
class Simulator
{
public:
    // True only when the process started, its first line begins with "ready" and the link exists
    // on disk. The ready line is read here so that control() does not take it for an answer.
    bool start(const QString &executable, const QString &link)
    {
        m_process.setProgram(executable);
        m_process.setArguments({QStringLiteral("--link"), link});
        m_process.start();
        // Its first line says it is ready; the answers to control lines follow.
        return m_process.waitForStarted(5000) && waitUntil([&] { return m_process.canReadLine(); }, 10000)
               && m_process.readLine().startsWith("ready") && waitUntil([&] { return QFileInfo::exists(link); }, 10000);
    }
    // Sends one line and takes the next line of output as its answer. False when none comes within
    // 5 s or when it does not begin with "ok".
    bool control(const QString &line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return waitUntil([&] { return m_process.canReadLine(); }, 5000) && m_process.readLine().startsWith("ok");
    }
    // Asks the simulator to leave and kills it after 3 s without an end. This also runs on main's
    // early returns, so no simulator outlives the tool.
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

// Any HTTP answer counts as reachable.
class ReachableServer
{
public:
    // Listens on a port the system picks, so address() has a meaning only after construction. One
    // signal may stand for several waiting connections, hence the loop.
    ReachableServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The request is read and dropped, because the answer does not depend on it.
                // Status 204 has no body, so closing the connection completes the reply.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.0 204 No Content\r\n\r\n");
                    socket->disconnectFromHost();
                });
                // Frees the socket once its connection ends, from the event loop and not in the
                // middle of its own signal.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// Plays the user: it clicks in the window and waits for what should follow. Page and dialog are
// looked up again on each call, since navigating can replace them and a kept pointer could dangle.
class Walker
{
public:
    Walker(Router &router, AppWindow &window, std::shared_ptr<AppThemeBloc> theme)
        : m_router(router), m_window(window), m_theme(std::move(theme))
    {
    }

    RootPage *page() const { return rootPageOf(m_router.currentPage()); }
    // A route that is closed but still on the host, such as one on its way out, counts as no
    // dialog.
    DialogRoute *topDialog() const
    {
        QWidget *current = m_router.currentPage();
        DialogHost *host = current ? DialogHost::of(current) : nullptr;
        DialogRoute *top = host ? host->top() : nullptr;
        return top && !top->isClosed() ? top : nullptr;
    }
    // Null also when the dialog on top holds something other than a tutorial.
    TutorialPopupCore *tutorial() const
    {
        DialogRoute *route = topDialog();
        return route ? qobject_cast<TutorialPopupCore *>(route->content()) : nullptr;
    }
    // Closes a tutorial with its close icon, as a user does.
    void closeTutorial()
    {
        TutorialPopupCore *popup = tutorial();
        if (!popup)
            return;
        // The route may be deleted while it closes. The QPointer then turns null, and the wait
        // below accepts that as well as isClosed().
        QPointer<DialogRoute> route = topDialog();
        tap(popup->page(popup->currentPage())->closeButton());
        waitUntil([&] { return !route || route->isClosed(); }, 5000);
        settle(100);
    }

    // The button toggles, so it is pressed only when the other theme is showing. Without a page
    // nothing is clicked and the wait ends in false after 5 s.
    bool useTheme(bool dark)
    {
        if (m_theme->showsDark() == dark)
            return true;
        tap(page() ? page()->findChild<QWidget *>(QStringLiteral("appBarButton:Contraste")) : nullptr);
        return waitUntil([&] { return m_theme->showsDark() == dark; }, 5000);
    }

    // Both ways in, by path or through the drawer, end in the same wait for the path and a page
    // with its frame. False when the drawer does not open or the page does not come within 10 s.
    bool enter(const Route &route)
    {
        if (route.entry.isEmpty()) {
            m_router.navigate(route.path);
        } else {
            RootPage *frame = page();
            if (!frame)
                return false;
            // The same button also closes the drawer, so the drawer must be shut on entry. An open
            // one would be closed by this tap and the check below would give up.
            tap(frame->findChild<IconButton *>(QStringLiteral("menuButton")));
            if (!frame->isDrawerOpen())
                return false;
            // Outer group first: the header of the nested one must be visible before named() can
            // find it.
            if (!route.group.isEmpty())
                expand(route.group);
            if (!route.nested.isEmpty())
                expand(route.nested);
            tap(named(page()->drawer(), QStringLiteral("drawerEntry:") + route.entry));
        }
        return waitUntil([&] { return m_router.currentPath() == route.path && page(); }, 10000);
    }

    // Leaves the drawer open for the picture. closeDrawer() has to follow before the next enter().
    void openDrawerOnControlPanel()
    {
        RootPage *frame = page();
        if (!frame)
            return;
        tap(frame->findChild<IconButton *>(QStringLiteral("menuButton")));
        expand(QStringLiteral("Painel de Controle"));
        settle(400); // the arrow's half turn
    }
    // Does nothing when the drawer is already shut, where a tap would open it.
    void closeDrawer()
    {
        if (RootPage *frame = page(); frame && frame->isDrawerOpen())
            tap(frame->findChild<IconButton *>(QStringLiteral("menuButton")));
    }

private:
    void tap(QWidget *widget)
    {
        if (!widget)
            return;
        // Clicks near the left edge at half height: a widget 300 wide is hit at x = 10, one 12
        // wide at x = 6. A null widget is passed over above, so a missing control shows up in the
        // caller's check or wait.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(qMin(10, widget->width() / 2), widget->height() / 2));
        settle(150);
    }
    static QWidget *named(QWidget *in, const QString &name)
    {
        if (!in)
            return nullptr;
        // Several widgets may carry the same object name, and a click on a hidden one would do
        // nothing useful, so the first visible one is taken.
        for (QWidget *w : in->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    void expand(const QString &group)
    {
        RootPage *frame = page();
        auto *widget = frame ? frame->drawer()->findChild<DrawerExpansionWidget *>(QStringLiteral("drawerGroup:") + group)
                             : nullptr;
        // A header click on an open group would fold it, so an expanded group is left alone. An
        // unknown group is passed over in silence.
        if (widget && !widget->isExpanded())
            tap(named(frame->drawer(), QStringLiteral("drawerHeader:") + group));
    }

    Router &m_router;
    AppWindow &m_window;
    std::shared_ptr<AppThemeBloc> m_theme;
};

// Lets simulatorControl() reach the simulator that lives in main. Null until main has set it, and
// main keeps ownership.
Simulator *theSimulator = nullptr;

// 1920 gives 1920 x 1080, 1280 gives 1280 x 800 and 800 gives 800 x 600. Widths in between take
// the height of the step below, so 1000 gives 1000 x 600.
QSize windowSize(int width) { return {width, width >= 1920 ? 1080 : width >= 1280 ? 800 : 600}; }

// The routes whose tutorial is photographed too (<route>_tutorial_...).
bool tutorialShown(const QString &path)
{
    // The paths are compared whole, so the closing slash is part of the match.
    return path == QLatin1String("/block_monitoring/") || path == QLatin1String("/scheduled_task_list/schedule_tasks/")
           || path == QLatin1String("/shutdown/");
}

// Twice the tutorial's largest picture.
const QSize kTutorialWindow(1344, 720);

} // namespace

// The way for the screens' states to steer the simulator. False before it exists or when it does
// not answer "ok".
bool simulatorControl(const QString &line) { return theSimulator && theSimulator->control(line); }

// Exit codes: 0 when every step worked, 1 when something could not start, be entered or be
// written, 2 for a wrong command line.
int main(int argc, char *argv[])
{
    // Qt picks its platform when the QApplication is built, so this must come first. It applies
    // only with neither variable set; with a display the window opens there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared first so that it is destroyed last, after the simulator and the program that use
    // its folder. The empty data and config folders also make each run a first start and keep the
    // user's own files out of it.
    QTemporaryDir work;
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    ApplicationIdentity::apply();
    QtTranslations::install(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes <dir>/<route>_<width>_<theme>.png for every route (\"home\" for \"/\"), entered from the drawer "
        "against the UPS simulator, <dir>/<route>_<state>_<width>_<theme>.png for the states a screen adds, "
        "plus tutorial_<width>_<theme>.png (first start) and drawer_<width>_<theme>.png."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("dir"), QStringLiteral("Folder of the pictures (docs/screenshots)."));
    const QCommandLineOption routeOption(QStringLiteral("route"),
                                         QStringLiteral("Only this route (a path such as /status_history/, or "
                                                        "\"tutorial\" or \"drawer\"); may be repeated."),
                                         QStringLiteral("path"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("Only this window width (800, 1280 or 1920); may be repeated."),
                                         QStringLiteral("pixels"));
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("Only this theme (dark or light)."),
                                         QStringLiteral("theme"));
    const QCommandLineOption tutorialOption(
        QStringLiteral("tutorial-pictures"),
        QStringLiteral("Instead of the screenshots, rewrite the tutorials' pictures under <dir>/assets/images "
                       "(src/app/core/ui/tutorial) from the pages they explain, dark, %1 x %2.")
            .arg(kTutorialWindow.width())
            .arg(kTutorialWindow.height()));
    parser.addOptions({routeOption, widthOption, themeOption, tutorialOption});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QString out = parser.positionalArguments().first();
    QDir().mkpath(out);

    const QStringList onlyRoutes = parser.values(routeOption);
    // With no --route every name is wanted. The same test also picks the seeds, the first tutorial
    // and the drawer picture.
    const auto wanted = [&](const QString &name) { return onlyRoutes.isEmpty() || onlyRoutes.contains(name); };
    QList<Route> routes;
    for (const Route &route : allRoutes()) {
        if (wanted(route.path))
            routes << route;
    }
    for (const QString &name : onlyRoutes) {
        // Unknown names end the run here, before the simulator and the window are started.
        const bool known = name == QLatin1String("tutorial") || name == QLatin1String("drawer")
                           || std::any_of(routes.begin(), routes.end(), [&](const Route &r) { return r.path == name; });
        if (!known) {
            std::fprintf(stderr, "unknown route %s\n", qPrintable(name));
            return 2;
        }
    }
    QList<int> widths;
    for (const QString &w : parser.values(widthOption))
        widths << w.toInt();
    if (widths.isEmpty())
        widths = {800, 1280, 1920};
    QList<bool> themes{true, false};
    // "light" gives the light theme alone; any other value gives the dark one alone.
    if (parser.isSet(themeOption))
        themes = {parser.value(themeOption) != QLatin1String("light")};

    // A screen's states may fail the mains: the recording stand-in answers
    // for the computer's shutdown command.
    qputenv("PATH", QByteArray(VANTELO_SOURCE_DIR "/tests/support/bin:") + qgetenv("PATH"));
    Simulator simulator;
    theSimulator = &simulator;
    const QString link = work.filePath(QStringLiteral("ttyUPS"));
    const QString simulatorPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ups-simulator");
    if (!simulator.start(simulatorPath, link)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simulatorPath));
        return 1;
    }
    // The simulator's link is a pseudo-terminal, so it is announced as an extra port. This and the
    // two addresses below are set before the router is built, so the program finds them from its
    // first read.
    qputenv("UPS_SERIAL_EXTRA_PORTS", (link + QStringLiteral("=0403:6001")).toLocal8Bit());
    // Has to live until main returns, since the program may ask it at any time.
    ReachableServer reachable;
    qputenv("VANTELO_REACHABILITY_ENDPOINTS", reachable.address().toLocal8Bit());
    qputenv("VANTELO_TELEGRAM_API_URL", telegramShotsApiUrl().toLocal8Bit());

    // The window before the router, so the desktop's dialogs stand over it.
    std::unique_ptr<Router> router;
    // Being declared after the router pointer, the window is destroyed before the router, so its
    // widgets never outlive the router they refer to.
    AppWindow window;
    router = std::make_unique<Router>(std::make_unique<AppModule>(), nullptr,
                                      [&window](Binder &host) { bindDesktopServices(host, &window); });
    auto *root = new AppWidget(*router, &window);
    router->start();
    window.resize(windowSize(widths.first()));
    window.show();
    auto theme = root->themeBloc();
    // showsDark() is compared with the wanted theme later on, so the stored theme has to be loaded
    // first.
    if (!waitUntil([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }
    auto connection = router->rootInjector()->tryGet<GetConnectionStateService>();
    // Pages show live readings, so nothing is filled or photographed until the program has found
    // the simulator.
    if (!connection || !waitUntil([&] { return connection->isConnected(); }, 30000)) {
        std::fprintf(stderr, "the simulator was not found\n");
        return 1;
    }

    const QList<RouteShots> shots = routeShots();
    // Each seed runs once for the whole tool, while the states run for every width and theme.
    // States that change stored data must therefore put it back themselves.
    for (const RouteShots &shot : shots) {
        if (wanted(shot.path) && shot.seed && !shot.seed(*router)) {
            std::fprintf(stderr, "cannot fill %s\n", qPrintable(shot.path));
            return 1;
        }
    }

    Walker walker(*router, window, theme);
    if (parser.isSet(tutorialOption)) {
        // This mode takes no screenshots: it fixes the window size, clears the first tutorial
        // away, goes dark, hands the walker's way in to writeTutorialPictures() and leaves.
        window.resize(kTutorialWindow);
        waitUntil([&] { return walker.tutorial() != nullptr; }, 10000);
        walker.closeTutorial();
        if (!walker.useTheme(true))
            return 1;
        // Searches all routes and not just those of --route, because the pictures need their pages
        // whatever was asked for. A path outside the list gives false.
        const auto enter = [&](const QString &path) {
            for (const Route &route : allRoutes()) {
                if (route.path != path)
                    continue;
                if (!walker.enter(route))
                    return false;
                // A tutorial may come shortly after the page does. Without one this costs 400 ms;
                // with one it is closed so it does not cover the page.
                if (waitUntil([&] { return walker.tutorial() != nullptr; }, 400))
                    walker.closeTutorial();
                return true;
            }
            return false;
        };
        const bool written = writeTutorialPictures({*router, window, enter}, out);
        // Lifts the window's hold on closing before main ends.
        window.setPreventClose(false);
        return written ? 0 : 1;
    }
    bool ok = true;
    // The name, width and theme make the file: "status_history", 800 and dark give
    // <dir>/status_history_800_dark.png.
    const auto save = [&](const QString &name, int width, bool dark) {
        const QString file = QStringLiteral("%1/%2_%3_%4.png")
                                 .arg(out, name)
                                 .arg(width)
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // A dialog still fading in would show the page through it.
        shots::waitFor([&] {
            // The fade is recognised by the opacity effect found under a dialog. After 3 s the
            // picture is taken even if one is still there.
            const QList<DialogRoute *> routes = window.findChildren<DialogRoute *>();
            return std::none_of(routes.cbegin(), routes.cend(),
                                [](DialogRoute *r) { return r->findChild<QGraphicsOpacityEffect *>() != nullptr; });
        }, 3000);
        const bool saved = window.grab().save(file);
        // One failed file does not stop the others, but ok stays false from then on and the exit
        // code becomes 1.
        ok &= saved;
        std::printf("%s%s\n", qPrintable(file), saved ? "" : " (not written)");
    };

    // The first start's tutorial stands over the home page.
    waitUntil([&] { return walker.tutorial() != nullptr; }, 10000);
    bool firstTutorial = true;
    // By default three widths and two themes make six passes, all in the same running program, so
    // each pass has to leave no dialog and no open drawer for the next.
    for (int width : widths) {
        window.resize(windowSize(width));
        settle(300);
        for (bool dark : themes) {
            if (!walker.useTheme(dark)) {
                std::fprintf(stderr, "the theme did not switch\n");
                return 1;
            }
            if (wanted(QStringLiteral("tutorial"))) {
                // On the first pass the first-start tutorial is still standing and is photographed
                // as it is. Later passes have to open it again from the home page.
                if (!walker.tutorial()) {
                    // Shown again as "Ajuda" shows it, without "Pular tutorial".
                    walker.enter(allRoutes().first());
                    // Entering may bring up a tutorial of its own. It is closed so that the click
                    // below reaches the "Ajuda" button.
                    walker.closeTutorial();
                    if (RootPage *frame = walker.page())
                        QTest::mouseClick(frame->findChild<QWidget *>(QStringLiteral("appBarButton:Ajuda")),
                                          Qt::LeftButton);
                    waitUntil([&] { return walker.tutorial() != nullptr; }, 5000);
                }
                settle(700); // the 500 ms entrance
                save(QStringLiteral("tutorial"), width, dark);
                // Its last step, paged to with "Próximo" as a user does.
                if (TutorialPopupCore *popup = walker.tutorial()) {
                    // One click fewer than there are pages: with four pages it clicks on 0, 1 and
                    // 2 and stops on the last, whose button is left alone.
                    for (int i = 0; i + 1 < popup->pageCount(); ++i) {
                        if (TutorialContentCore *shown = popup->page(i)) {
                            QTest::mouseClick(shown->mainButton(), Qt::LeftButton);
                            settle(600);
                        }
                    }
                    save(QStringLiteral("tutorial_last"), width, dark);
                }
                firstTutorial = false;
            }
            // Needed even when no tutorial picture was asked for: an open tutorial would take the
            // clicks meant for the drawer.
            walker.closeTutorial();
            for (const Route &route : routes) {
                if (!walker.enter(route)) {
                    std::fprintf(stderr, "cannot enter %s\n", qPrintable(route.path));
                    // A route that cannot be entered is reported and counted as a failure, while
                    // the remaining ones are still photographed.
                    ok = false;
                    continue;
                }
                // A page's first visit brings its tutorial: closed, as a
                // user would.
                if (waitUntil([&] { return walker.tutorial() != nullptr; }, 400))
                    walker.closeTutorial();
                settle(route.path == QLatin1String("/") ? 2500 : 600); // the home page waits for readings
                save(fileNameOf(route.path), width, dark);
                // A page's own tutorial, as "Ajuda" opens it, with the
                // pictures of that page.
                if (tutorialShown(route.path)) {
                    if (RootPage *frame = walker.page())
                        QTest::mouseClick(frame->findChild<QWidget *>(QStringLiteral("appBarButton:Ajuda")),
                                          Qt::LeftButton);
                    // If the tutorial does not open within 5 s, its picture is left out and the
                    // run goes on without counting a failure.
                    if (waitUntil([&] { return walker.tutorial() != nullptr; }, 5000)) {
                        settle(700); // the 500 ms entrance
                        save(fileNameOf(route.path) + QStringLiteral("_tutorial"), width, dark);
                        walker.closeTutorial();
                    }
                }
                // The states come after the plain picture, so that one shows the page untouched.
                // They give only their own name, and the route is put in front: "step1" of
                // /email_server/ becomes email_server_step1_1280_dark.png.
                for (const RouteShots &shot : shots) {
                    if (shot.path == route.path && shot.states) {
                        shot.states(*router, [&](const QString &state) {
                            save(fileNameOf(route.path) + QLatin1Char('_') + state, width, dark);
                        });
                    }
                }
            }
            if (wanted(QStringLiteral("drawer"))) {
                // Index 5 is /status_history/, whose entry belongs to the "Painel de Controle"
                // group that is opened next.
                walker.enter(allRoutes().at(5));
                walker.closeTutorial();
                walker.openDrawerOnControlPanel();
                save(QStringLiteral("drawer"), width, dark);
                // The next pass starts with a tap on the menu button, which opens the drawer only
                // if it is shut now.
                walker.closeDrawer();
            }
        }
    }
    (void)firstTutorial;
    window.setPreventClose(false);
    return ok ? 0 : 1;
}
