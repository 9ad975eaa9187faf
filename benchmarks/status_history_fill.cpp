#include "status_history_fill.h"

#include "app/core/data/utils/sqlite_schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// The n-th generated reading's columns, computed by SQLite from n alone (a
// multiplicative hash for each column): the same rows on every fill. The
// shares match what the history's filters meet in a real year: a power
// alert (80..89) now and then, the stabiliser's bit on about one reading in
// a hundred.
QString generatedRow()
{
    const auto pick = [](const char *prime, int range) {
        return QStringLiteral("((n * %1) % 4294967296 / 65536 % %2)").arg(QLatin1String(prime)).arg(range);
    };
    return QStringLiteral("220 + %1, 220, 20 + %2, 59.0 + %3 / 10.0, 100, 27.2, 30 + %4, "
                          "CASE WHEN %5 = 0 THEN 32 ELSE 0 END, datetime(? + n, 'unixepoch')")
        .arg(pick("2654435761", 10), pick("2246822519", 70), pick("3266489917", 21), pick("668265263", 20),
             pick("374761393", 100));
}

} // namespace

QCoro::Task<void> fillStatusHistory(SqliteDatabase &database, qint64 rows, QDateTime newest)
{
    auto counting = database.query(QStringLiteral("SELECT COUNT(*) FROM status_history"));
    const QList<SqlRow> counted = co_await counting;
    const qint64 present = counted.first().value(QStringLiteral("COUNT(*)")).toLongLong();
    if (present == rows)
        co_return;
    // A file that holds other rows is never emptied: it may be in use by
    // another benchmark, or hold a few readings more for a while.
    if (present > 0)
        throw std::runtime_error(QStringLiteral("the file holds %1 readings, not %2: give an empty or new file")
                                     .arg(present)
                                     .arg(rows)
                                     .toStdString());
    std::printf("filling %lld rows in bulk...\n", static_cast<long long>(rows));
    std::fflush(stdout);
    // The table's indexes and triggers are set aside while the rows go in,
    // in large transactions, and made again once over all of them: what an
    // hour of the program's own inserts would build row by row.
    auto filling = database.run([rows, newest](SqlExecutor &executor) {
        const QList<SqlRow> built = executor.query(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'status_history' AND sql IS NOT NULL "
            "AND type IN ('index', 'trigger') ORDER BY type = 'trigger', name"));
        for (const SqlRow &row : built)
            executor.execute(QStringLiteral("DROP %1 %2").arg(row.value(QStringLiteral("type")).toString().toUpper(),
                                                             row.value(QStringLiteral("name")).toString()));
        executor.execute(QStringLiteral("DELETE FROM status_history"));
        const qint64 oldest = newest.addSecs(-(rows - 1)).toSecsSinceEpoch() + newest.offsetFromUtc();
        const QString insert = QStringLiteral(
                                   "WITH RECURSIVE s(n) AS (SELECT ? UNION ALL SELECT n + 1 FROM s WHERE n + 1 < ?) "
                                   "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                   "battery_charge, battery_voltage, temperature, status, created_at) SELECT ")
                               + generatedRow() + QStringLiteral(" FROM s");
        constexpr qint64 chunk = 2000000;
        for (qint64 first = 0; first < rows; first += chunk) {
            SqlTransactionGuard transaction(executor);
            executor.update(insert, {first, std::min(rows, first + chunk), oldest});
            transaction.commit();
        }
        for (const SqlRow &row : built) {
            std::printf("  %s\n", qPrintable(row.value(QStringLiteral("name")).toString()));
            std::fflush(stdout);
            executor.execute(row.value(QStringLiteral("sql")).toString());
        }
        if (executor.schemaVersion() >= SqliteSchema::gradeCountsVersion)
            executor.execute(SqliteSchema::createGradeCounts());
    });
    co_await filling;
}

int runOnStatusHistory(int argc, char **argv, const std::function<QCoro::Task<int>(qint64 rows, QString path)> &run)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 5000000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : dir.filePath(QStringLiteral("corvane_nobreak_management_service.db"));
    int code = 1;
    QTimer::singleShot(0, [&] {
        QCoro::connect(run(rows, path), &app, [&](int result) {
            code = result;
            app.quit();
        });
    });
    app.exec();
    return code;
}
