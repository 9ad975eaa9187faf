// The whole program idle on its home page: the root module with the core
// (discovery, the one-second poll, the charge estimate, status recording,
// reachability), the home page shown in an 800 x 600 window until it has
// the UPS's values, then the window hidden as the tray leaves it. Measures
// the process's processor time and resident memory while hidden.
//
//     home-idle-benchmark [seconds]        (default 60)
#include "app/app_module.h"
#include "app/utils/design_system/design_system.h"
#include "platform/modular/router.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("vantelo"));
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: home-idle-benchmark [seconds]\n");
        return 2;
    }

    Router router(std::make_unique<AppModule>());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *design = new DesignSystem(AppDesign::dark(), AppTheme::dark(), &window);
    layout->addWidget(design);
    design->setChild(router.view());
    window.resize(800, 600);
    router.start();
    window.show();

    int readings = 0;
    double startCpu = 0;
    QElapsedTimer wall;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        auto *page = router.currentPage() ? router.currentPage()->findChild<UpsStatusMonitoringPage *>() : nullptr;
        if (!page && router.currentPage())
            page = qobject_cast<UpsStatusMonitoringPage *>(router.currentPage());
        if (!page || !page->bloc()->stateIs<ConnectedState>())
            return;
        poll.stop();
        QObject::connect(page->bloc().get(), &BlocBase::stateChanged, &app, [&] { ++readings; });
        // As the tray does: the window goes, the program stays.
        window.hide();
        startCpu = processorSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    poll.start();
    // Give up when the page has no values within 90 seconds (the rating is
    // asked again every 30 s until the UPS answers it).
    QTimer::singleShot(90000, &app, [&] {
        if (!wall.isValid())
            app.exit(1);
    });

    if (app.exec() != 0) {
        std::fprintf(stderr, "home-idle-benchmark: the home page showed no values within 90 s\n");
        return 1;
    }
    const double cpu = processorSeconds() - startCpu;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    std::printf("hidden %.1f s, %d readings shown; processor %.3f s, %.3f %% of one core; "
                "resident %.1f MiB (peak %.1f MiB)\n",
                elapsed, readings, cpu, 100.0 * cpu / elapsed, statusMiB("VmRSS"), statusMiB("VmHWM"));
    return 0;
}
