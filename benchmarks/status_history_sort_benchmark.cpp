// Sorts of the status history at scale: page 1 and the last page of every
// sort the screen offers (each reading column, both directions) under every
// kind of filter (none, a time range of all, of the newest day, of the
// oldest day, of the newest 30 days, each state alone and in each area, a
// state within the newest day, a state in an area within the newest 40
// days), read as the screen reads it (LoadStatusHistoryService, a filter
// already counted), median of 3. Prints each filter's slowest sort, then the
// slowest of all, the time the open took (the upgrade to the sort indexes of
// an older file), the file's size, and what a stored reading costs with and
// without the sort indexes (2,000 inserts inside a transaction that is
// rolled back).
//
//   status-history-sort-benchmark [ROWS] [DATABASE-FILE]
//
// An existing file with the requested number of rows is reused (an older
// version of it is upgraded first).
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/models/date_filter.h"
#include "status_history_fill.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

FilterQuery state(const QString &grade)
{
    return {QStringLiteral("state"), SqlOperator::equal, grade};
}

FilterQuery area(const QString &column)
{
    return {QStringLiteral("state_area"), SqlOperator::equal, column};
}

struct FilterCase {
    QString name;
    QList<FilterQuery> filters;
};

QList<FilterCase> filterCases(const QDateTime &oldest, const QDateTime &newest)
{
    QList<FilterCase> cases = {
        {QStringLiteral("no filter"), {}},
        {QStringLiteral("range all"), {DateFilter::start(oldest), DateFilter::end(newest)}},
        {QStringLiteral("newest day"), {DateFilter::start(newest.addDays(-1)), DateFilter::end(newest)}},
        {QStringLiteral("oldest day"), {DateFilter::start(oldest), DateFilter::end(oldest.addDays(1))}},
        {QStringLiteral("newest day alert"),
         {DateFilter::start(newest.addDays(-1)), DateFilter::end(newest), state(QStringLiteral("alert"))}},
        {QStringLiteral("newest 30 days"), {DateFilter::start(newest.addDays(-30)), DateFilter::end(newest)}},
        // Some 35,000 rows: more than are sorted one by one, fewer than a
        // scan of the history pays for.
        {QStringLiteral("newest 40 days input alert"),
         {DateFilter::start(newest.addDays(-40)), DateFilter::end(newest), state(QStringLiteral("alert")),
          area(QStringLiteral("input_voltage"))}},
    };
    for (const QString &grade : {QStringLiteral("none"), QStringLiteral("alert"), QStringLiteral("danger")}) {
        cases.append({grade, {state(grade)}});
        for (const QString &where : {QStringLiteral("input_voltage"), QStringLiteral("temperature"),
                                     QStringLiteral("battery_charge"), QStringLiteral("frequency"),
                                     QStringLiteral("power")})
            cases.append({grade + QLatin1Char('/') + where, {state(grade), area(where)}});
    }
    return cases;
}

QCoro::Task<double> timeLoad(LoadStatusHistoryService &load, QList<FilterQuery> filters, TablePageRequest request)
{
    QElapsedTimer timer;
    timer.start();
    auto loading = load.call(std::move(filters), std::move(request));
    co_await loading;
    co_return timer.nsecsElapsed() / 1e6;
}

// Microseconds per inserted reading, the sort indexes kept or dropped,
// inside a transaction that is rolled back.
QCoro::Task<std::pair<double, double>> insertCost(SqliteDatabase &database)
{
    auto measuring = database.run([](SqlExecutor &executor) {
        const auto perInsert = [&](bool withoutSortIndexes) {
            executor.execute(QStringLiteral("SAVEPOINT insert_cost"));
            if (withoutSortIndexes) {
                for (const QString &column : SqliteSchema::sortedColumns())
                    executor.execute(QStringLiteral("DROP INDEX ") + SqliteSchema::sortIndexOf(column));
            }
            const int n = 2000;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < n; ++i)
                executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, "
                                               "frequency, battery_charge, battery_voltage, temperature, status) "
                                               "VALUES (?, 220, ?, 60.1, ?, 27.2, ?, 0)"),
                                {220 + i % 7, 30 + i % 50, 100 - (i % 300) / 10.0, 30 + i % 15});
            const double us = timer.nsecsElapsed() / 1e3 / n;
            executor.execute(QStringLiteral("ROLLBACK TO insert_cost; RELEASE insert_cost"));
            return us;
        };
        return std::pair{perInsert(false), perInsert(true)};
    });
    co_return co_await measuring;
}

QCoro::Task<int> run(qint64 rows, QString path)
{
    SQLiteService sqlite([path] { return path; });
    QElapsedTimer opened;
    opened.start();
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto version = database->query(QStringLiteral("PRAGMA user_version"));
    const QList<SqlRow> versionRows = co_await version;
    std::printf("opened at version %d in %.1f s (an older file upgraded on the way)\n",
                versionRows.first().first().toInt(), opened.nsecsElapsed() / 1e9);
    auto filling = fillStatusHistory(*database, rows, QDateTime::currentDateTime());
    co_await filling;
    auto bounds = database->query(QStringLiteral("SELECT MIN(created_at) AS oldest, MAX(created_at) AS newest "
                                                 "FROM status_history"));
    const QList<SqlRow> ends = co_await bounds;
    const QDateTime oldest = SqlValueText::parseDateTime(ends.first().value(QStringLiteral("oldest")).toString());
    const QDateTime newest = SqlValueText::parseDateTime(ends.first().value(QStringLiteral("newest")).toString());

    LoadStatusHistoryService load(sqlite);
    double slowest = 0;
    QString slowestName;
    for (const FilterCase &c : filterCases(oldest, newest)) {
        // Counted once, as the screen does on a new filter.
        auto counting = load.call(c.filters, 10, 1, false, QStringLiteral("created_at"));
        const ListResponseModel<StatusModel> first = co_await counting;
        double worst = 0, best = 1e18;
        QString worstSort;
        for (const QString &column : SqliteSchema::sortedColumns()) {
            for (const bool isAsc : {false, true}) {
                for (const bool last : {false, true}) {
                    TablePageRequest request;
                    request.orderBy = column;
                    request.isAsc = isAsc;
                    request.rowsPerPage = 10;
                    request.knownTotal = first.totalItems;
                    request.page = last ? std::max(1, first.totalPages) : 1;
                    std::vector<double> times;
                    for (int i = 0; i < 3; ++i) {
                        auto timing = timeLoad(load, c.filters, request);
                        times.push_back(co_await timing);
                    }
                    const double ms = median(times);
                    best = std::min(best, ms);
                    if (ms > worst) {
                        worst = ms;
                        worstSort = column + (isAsc ? QStringLiteral(" asc") : QStringLiteral(" desc"))
                                    + (last ? QStringLiteral(", last page") : QStringLiteral(", page 1"));
                    }
                }
            }
        }
        std::printf("  %-26s %8d rows: sorts %7.2f to %7.2f ms (slowest %s)\n", qPrintable(c.name), first.totalItems,
                    best, worst, qPrintable(worstSort));
        std::fflush(stdout);
        if (worst > slowest) {
            slowest = worst;
            slowestName = c.name + QStringLiteral(", ") + worstSort;
        }
    }
    std::printf("slowest sort of all: %.2f ms (%s)\n", slowest, qPrintable(slowestName));
    auto costing = insertCost(*database);
    const auto [withIndexes, without] = co_await costing;
    std::printf("one reading inserted (in a transaction): %.1f us with the sort indexes, %.1f us without\n",
                withIndexes, without);
    std::printf("file: %.0f MB for %lld rows\n", QFileInfo(path).size() / 1e6, static_cast<long long>(rows));
    co_return 0;
}

} // namespace

int main(int argc, char **argv) { return runOnStatusHistory(argc, argv, run); }
