// Export time and peak memory, reading the status history from a database
// file as the program does (25 rows a page, newest first).
//
//   export-benchmark fill ROWS DATABASE           fills the file with ROWS
//                                                 readings one second apart
//                                                 (status_history_fill.h)
//   export-benchmark csv|xlsx|pdf DATABASE OUTPUT [DAYS]
//                                                 exports every row to
//                                                 OUTPUT + "." + format, or
//                                                 with DAYS the newest DAYS
//                                                 days under both time
//                                                 bounds, as the automatic
//                                                 export reads its period
//
// An export prints its wall time and the process's peak resident memory.
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/export_data/unavailable_save_file_dialog.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/models/date_filter.h"
#include "status_history_fill.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

QCoro::Task<int> fill(QString path, qint64 rows)
{
    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto filling = fillStatusHistory(*database, rows, QDateTime::currentDateTime());
    co_await filling;
    co_return 0;
}

// The automatic export's filter of the newest `days` days of the file: both
// time bounds, as it reads its period.
QCoro::Task<QList<FilterQuery>> periodOf(SQLiteService &sqlite, int days)
{
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto reading = database->query(QStringLiteral("SELECT MAX(created_at) AS newest FROM status_history"));
    const QList<SqlRow> newest = co_await reading;
    const QDateTime end = SqlValueText::parseDateTime(newest.first().value(QStringLiteral("newest")).toString());
    co_return QList<FilterQuery>{DateFilter::end(end), DateFilter::start(end.addDays(-days))};
}

QCoro::Task<int> exportAll(QString database, ExportType type, QString output, int days)
{
    SQLiteService sqlite([database] { return database; });
    QList<FilterQuery> filters;
    if (days > 0) {
        auto period = periodOf(sqlite, days);
        filters = co_await period;
    }
    UnavailableSaveFileDialog dialog;
    ExportDataServiceImpl exportData(dialog);
    ExportStatusHistoryServiceImpl exportStatus(sqlite, exportData);
    int exitCode = 1;
    QObject::connect(&exportData, &ExportDataService::progress, [&](const ExportDataNotificationType &record) {
        if (record.status == ExportingStatus::success)
            exitCode = 0;
    });
    QObject::connect(&exportData, &ExportDataService::failed, [](const ExportingExceptionPtr &error) {
        std::fprintf(stderr, "export failed: %s\n", error->what());
    });
    // Opened first, as the running program has it open (the open's check
    // of the file is the start's cost, not the export's).
    auto opening = sqlite.openDatabase();
    co_await opening;
    // Processor time too: on a busy machine it moves less than the wall time.
    const auto cpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    auto exporting = exportStatus.call(type, filters, output);
    co_await exporting;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s seconds=%.2f cpu_seconds=%.2f peak_rss_mb=%.1f\n", qPrintable(extensionOf(type)),
                timer.elapsed() / 1000.0, cpuSeconds() - cpuBefore, usage.ru_maxrss / 1024.0);
    co_return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: export-benchmark fill ROWS DATABASE | csv|xlsx|pdf DATABASE OUTPUT [DAYS]\n");
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString second = QString::fromLocal8Bit(argv[2]);
    const QString third = QString::fromLocal8Bit(argv[3]);
    const int days = argc == 5 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;

    int exitCode = 1;
    QTimer::singleShot(0, [&] {
        [](QString command, QString second, QString third, int days, int &exitCode) -> QCoro::Task<void> {
            try {
                if (command == u"fill") {
                    auto filling = fill(third, second.toLongLong());
                    exitCode = co_await filling;
                } else {
                    const ExportType type = command == u"pdf"    ? ExportType::pdf
                                            : command == u"xlsx" ? ExportType::xlsx
                                                                 : ExportType::csv;
                    auto exporting = exportAll(second, type, third, days);
                    exitCode = co_await exporting;
                }
            } catch (const std::exception &error) {
                std::fprintf(stderr, "%s failed: %s\n", qPrintable(command), error.what());
            }
            QCoreApplication::quit();
        }(command, second, third, days, exitCode);
    });
    app.exec();
    return exitCode;
}
