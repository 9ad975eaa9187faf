// Runs the status poll against whatever UPS discovery finds (the simulator,
// through UPS_SERIAL_EXTRA_PORTS) for a number of seconds, then prints how
// many readings arrived and the process's own processor time.
//
//     idle-poll-benchmark [seconds]        (default 60)
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: idle-poll-benchmark [seconds]\n");
        return 2;
    }

    UpsSerialServiceImpl ups(std::make_shared<NativeUpsSerialBindings>());
    CronScheduler scheduler;
    GetStatusServiceImpl status(&ups, &scheduler);

    int readings = 0;
    QObject::connect(&status, &GetStatusService::statusReceived, &app,
                     [&](const std::optional<StatusModel> &reading) { readings += reading.has_value(); });

    // Measure from the first reading, so start-up and discovery stay out.
    double startCpu = 0;
    QElapsedTimer wall;
    QObject::connect(&status, &GetStatusService::statusReceived, &app, [&] {
        if (wall.isValid())
            return;
        startCpu = processorSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    // Give up when no UPS answers within 20 seconds.
    QTimer::singleShot(20000, &app, [&] {
        if (!wall.isValid())
            app.exit(1);
    });

    if (app.exec() != 0) {
        std::fprintf(stderr, "idle-poll-benchmark: no UPS reading within 20 s\n");
        return 1;
    }
    const double cpu = processorSeconds() - startCpu;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    std::printf("readings %d in %.1f s; processor %.3f s; %.3f %% of one core\n", readings, elapsed, cpu,
                100.0 * cpu / elapsed);
    return 0;
}
