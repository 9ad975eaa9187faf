// Starts the UPS simulator on a pseudo-terminal and the real window (root
// module, core, frame) against it, and renders the home page from its live
// readings: both themes, on the mains and during a mains failure. The
// reachability check asks a loopback server, so no public host is asked.
#include "app/app_module.h"
#include "app/app_widget.h"
#include "app/root/app_window.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/modular/router.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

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
        return m_process.waitForStarted(5000) && waitUntil([&] { return QFileInfo::exists(link); }, 10000);
    }
    bool control(const QString &line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return waitUntil([&] { return m_process.canReadLine(); }, 5000) && m_process.readLine().startsWith("ok");
    }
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

UpsStatusMonitoringPage *homePage(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->findChild<UpsStatusMonitoringPage *>() : nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir work;
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vantelo-home-screenshots <dir>\n");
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
    qputenv("UPS_SERIAL_EXTRA_PORTS", (link + QStringLiteral("=0403:6001")).toLocal8Bit());

    // Any HTTP answer counts as reachable.
    QTcpServer reachable;
    reachable.listen(QHostAddress::LocalHost);
    QObject::connect(&reachable, &QTcpServer::newConnection, &reachable, [&reachable] {
        while (QTcpSocket *socket = reachable.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.0 204 No Content\r\n\r\n");
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    qputenv("VANTELO_REACHABILITY_ENDPOINTS",
            QStringLiteral("http://127.0.0.1:%1/").arg(reachable.serverPort()).toLocal8Bit());

    auto router = std::make_unique<Router>(std::make_unique<AppModule>());
    AppWindow window;
    auto *root = new AppWidget(*router, &window);
    router->start();
    window.resize(1280, 800);
    window.show();
    auto theme = root->themeBloc();
    if (!waitUntil([&] { return theme->stateIs<AppThemeLoadedState>(); }, 10000)) {
        std::fprintf(stderr, "the theme did not load\n");
        return 1;
    }

    bool ok = true;
    struct Shot
    {
        const char *name;
        QStringList controls;
    };
    const Shot shots[] = {
        {"normal", {QStringLiteral("mains return"), QStringLiteral("set load 034"), QStringLiteral("set temperature 31.0")}},
        {"on_battery", {QStringLiteral("mains fail"), QStringLiteral("set load 078")}},
    };
    for (const Shot &shot : shots) {
        for (const QString &line : shot.controls)
            ok &= simulator.control(line);
        for (bool dark : {true, false}) {
            if (theme->showsDark() != dark) {
                theme->add<ToggleAppThemeEvent>();
                waitUntil([&] { return theme->showsDark() == dark; }, 10000);
            }
            // Two readings after the change, so every card shows it (the
            // rating is asked again every 30 s until the UPS answers it).
            UpsStatusMonitoringPage *page = nullptr;
            if (!waitUntil([&] { return (page = homePage(*router)) != nullptr; }, 10000)) {
                std::fprintf(stderr, "the home page is not shown\n");
                return 1;
            }
            const auto seen = std::make_shared<int>(0);
            QObject::connect(page->bloc().get(), &BlocBase::stateChanged, page, [seen] { ++*seen; });
            if (!waitUntil([&] { return page->bloc()->stateIs<ConnectedState>() && *seen >= 2; }, 90000)) {
                std::fprintf(stderr, "no values from the simulator\n");
                return 1;
            }
            settle(300);
            const QString file = QStringLiteral("%1/home_%2_%3.png")
                                     .arg(out, QLatin1String(shot.name),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ok &= window.grab().save(file);
            std::printf("%s\n", qPrintable(file));
        }
    }
    window.setPreventClose(false);
    return ok ? 0 : 1;
}
