// Runs the status poll against whatever UPS discovery finds (the simulator,
// through UPS_SERIAL_EXTRA_PORTS) for a number of seconds, then prints how
// many readings arrived and the process's own processor time, beside the
// floors' over the same span: the one in C (its process id in
// IDLE_FLOOR_PID), which the ratio is taken against, and the one in Python
// (IDLE_PYTHON_FLOOR_PID). Every figure is exact nanoseconds of run time.
//
//     idle-poll-benchmark [seconds]        (default 60)
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "process_time.h"

#include <cstdio>
#include <memory>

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
    const benchmark::Others others;
    benchmark::Spent start;
    QElapsedTimer wall;
    QObject::connect(&status, &GetStatusService::statusReceived, &app, [&] {
        if (wall.isValid())
            return;
        start = benchmark::Spent::now(others);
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
    const benchmark::Spent spent = benchmark::Spent::now(others) - start;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    auto percent = [&](double cpu) { return 100.0 * cpu / elapsed; };
    std::printf("readings %d in %.1f s; processor %.4f s; %.4f %% of one core", readings, elapsed, spent.program,
                percent(spent.program));
    if (spent.floor > 0)
        std::printf("; C floor %.4f %% (%.2fx)", percent(spent.floor), spent.program / spent.floor);
    if (spent.pythonFloor > 0)
        std::printf("; Python floor %.4f %%", percent(spent.pythonFloor));
    if (spent.simulator >= 0)
        std::printf(" (simulator: %.4f %%)", percent(spent.simulator));
    std::printf("\n");
    return 0;
}
