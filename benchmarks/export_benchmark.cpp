// Exports N generated status-history rows, in batches of 25 as the table is
// read, to one format; prints the wall time and the peak resident memory.
// Usage: export-benchmark csv|xlsx|pdf ROWS OUTPUT_PATH_WITHOUT_EXTENSION
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/models/status_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

class NoDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString) override { co_return std::nullopt; }
};

ExportRows statusRows(int count)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    ExportRowBatch batch;
    for (int i = 0; i < count; ++i) {
        StatusModel reading;
        reading.inputVoltage = 215 + (i % 10);
        reading.outputVoltage = 119.5 + (i % 3) * 0.1;
        reading.power = 30 + (i % 40);
        reading.frequency = 59.9 + (i % 3) * 0.1;
        reading.battery = 100 - (i % 50);
        reading.batteryVoltage = 27.1;
        reading.temperature = 30 + (i % 7);
        batch.append(reading.copyWith(std::nullopt, start.addSecs(i), i + 1).toMap());
        if (batch.size() == 25 || i + 1 == count) {
            co_yield batch;
            batch.clear();
        }
    }
}

QCoro::Task<void> run(ExportDataService &service, ExportType type, int rows, QString path)
{
    const QList<ExportColumn> columns = ExportColumn::fromColumnMap(StatusModel::columns());
    co_await service.call(columns, ExportingTable::statusHistory, statusRows(rows), type, path);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: export-benchmark csv|xlsx|pdf ROWS OUTPUT\n");
        return 2;
    }
    const QString format = QString::fromLocal8Bit(argv[1]);
    const ExportType type = format == u"pdf" ? ExportType::pdf : format == u"xlsx" ? ExportType::xlsx : ExportType::csv;
    const int rows = std::atoi(argv[2]);
    const QString path = QString::fromLocal8Bit(argv[3]);

    NoDialog dialog;
    ExportDataServiceImpl service(dialog);
    int exitCode = 1;
    QObject::connect(&service, &ExportDataService::progress, [&](const ExportDataNotificationType &record) {
        if (record.status == ExportingStatus::success)
            exitCode = 0;
    });
    QObject::connect(&service, &ExportDataService::failed, [](const ExportingExceptionPtr &error) {
        std::fprintf(stderr, "export failed: %s\n", error->what());
    });

    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(0, [&] {
        [](ExportDataService &service, ExportType type, int rows, QString path) -> QCoro::Task<void> {
            co_await run(service, type, rows, path);
            QCoreApplication::quit();
        }(service, type, rows, path);
    });
    app.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s rows=%d seconds=%.2f peak_rss_mb=%.1f\n", argv[1], rows, timer.elapsed() / 1000.0,
                usage.ru_maxrss / 1024.0);
    return exitCode;
}
