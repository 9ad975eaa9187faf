// Export time and peak memory, reading the status history from a database
// file as the program does (25 rows a page, newest first).
//
//   export-benchmark fill ROWS DATABASE           fills the file with ROWS
//                                                 readings one second apart
//   export-benchmark csv|xlsx|pdf DATABASE OUTPUT exports every row to
//                                                 OUTPUT + "." + format
//
// An export prints its wall time and the process's peak resident memory.
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/export_data/unavailable_save_file_dialog.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sql_value_text.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

QCoro::Task<int> fill(QString path, qint64 rows)
{
    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto filling = database->transaction([rows](SqlExecutor &executor) {
        executor.execute(QStringLiteral("DELETE FROM status_history"));
        const QString sql = QStringLiteral(
            "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
            "battery_voltage, temperature, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QDateTime oldest = QDateTime::currentDateTime().addSecs(-(rows - 1));
        for (qint64 i = 0; i < rows; ++i) {
            executor.insert(sql, {215 + int(i % 10), 119.5 + (i % 3) * 0.1, 30 + int(i % 40), 59.9 + (i % 3) * 0.1,
                                  100 - int(i % 50), 27.1, 30 + int(i % 7), i % 100 == 0 ? 0x20 : 0,
                                  SqlValueText::storedDateTime(oldest.addSecs(i))});
        }
    });
    co_await filling;
    co_return 0;
}

QCoro::Task<int> exportAll(QString database, ExportType type, QString output)
{
    SQLiteService sqlite([database] { return database; });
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
    QElapsedTimer timer;
    timer.start();
    auto exporting = exportStatus.call(type, {}, output);
    co_await exporting;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s seconds=%.2f peak_rss_mb=%.1f\n", qPrintable(extensionOf(type)), timer.elapsed() / 1000.0,
                usage.ru_maxrss / 1024.0);
    co_return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: export-benchmark fill ROWS DATABASE | csv|xlsx|pdf DATABASE OUTPUT\n");
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString second = QString::fromLocal8Bit(argv[2]);
    const QString third = QString::fromLocal8Bit(argv[3]);

    int exitCode = 1;
    QTimer::singleShot(0, [&] {
        [](QString command, QString second, QString third, int &exitCode) -> QCoro::Task<void> {
            if (command == u"fill") {
                auto filling = fill(third, second.toLongLong());
                exitCode = co_await filling;
            } else {
                const ExportType type = command == u"pdf"    ? ExportType::pdf
                                        : command == u"xlsx" ? ExportType::xlsx
                                                             : ExportType::csv;
                auto exporting = exportAll(second, type, third);
                exitCode = co_await exporting;
            }
            QCoreApplication::quit();
        }(command, second, third, exitCode);
    });
    app.exec();
    return exitCode;
}
