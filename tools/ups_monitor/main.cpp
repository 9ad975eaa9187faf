// ups-monitor: follows the UPS from the console with the core's own serial
// link and one-second status poll, printing the connection state and every
// reading. Quits on SIGTERM/SIGINT.
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/models/status_model.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/posix/termination_signals.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

void print(const QString &line)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    std::printf("%s %s\n", qPrintable(stamp), qPrintable(line));
    // Flushed after each line, so that a pipe or a log file shows a reading at once and not when
    // the buffer is full.
    std::fflush(stdout);
}

// Writes the low eight bits with the highest first, so 9 becomes "00001001".
QString bits(int status)
{
    QString text;
    for (int bit = 7; bit >= 0; --bit)
        text += (status >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TerminationSignals termination;
    // A signal ends the event loop instead of the process, so exec() returns and the clean-up
    // below it still runs.
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);

    // The poll is given pointers to the link and the scheduler. It is declared last and so
    // destroyed first, while both still exist.
    UpsSerialServiceImpl ups;
    CronScheduler scheduler;
    GetStatusServiceImpl poll(&ups, &scheduler);

    print(QStringLiteral("looking for the UPS..."));
    QObject::connect(&ups, &UpsSerialService::connectionStateChanged, &app, [](bool connected) {
        print(connected ? QStringLiteral("UPS connected") : QStringLiteral("UPS not connected"));
    });
    QObject::connect(&poll, &GetStatusService::statusReceived, &app, [](const std::optional<StatusModel> &status) {
        // An empty optional is a report without a reading and has to be handled before any field
        // is used.
        if (!status) {
            print(QStringLiteral("no reading"));
            return;
        }
        // The bare percent sign after the load stays as it is, since arg() replaces only a percent
        // sign followed by a number.
        print(QStringLiteral("input %1 V  output %2 V  load %3 %  %4 Hz  battery %5 V  %6 °C  bits %7  %8")
                  .arg(status->inputVoltage, 0, 'f', 1)
                  .arg(status->outputVoltage, 0, 'f', 1)
                  .arg(status->power)
                  .arg(status->frequency, 0, 'f', 1)
                  .arg(status->batteryVoltage, 0, 'f', 1)
                  .arg(status->temperature, 0, 'f', 1)
                  .arg(bits(status->status))
                  .arg(status->powerSource() == PowerSource::battery ? QStringLiteral("on battery")
                                                                      : QStringLiteral("on mains")));
    });
    const int code = app.exec();
    // The poll is closed before the objects it uses are destroyed.
    poll.close();
    return code;
}
