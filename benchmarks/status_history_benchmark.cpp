// Status history at scale: fills a database with N readings one second apart
// (5,000,000 by default, ending now) and times what the program does on it
// most: page 1 of a filtered list, its count, and the store of one reading
// (its retention cut of one row runs after it, in the background). Prints
// the median of several runs.
//
//   status-history-benchmark [ROWS] [DATABASE-FILE]
//
// Without a file the database lives in a temporary folder. An existing file
// with the requested number of rows is reused.
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/date_filter.h"
#include "status_history_fill.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QCoro::Task<double> timeOnce(std::function<QCoro::Task<void>()> work)
{
    QElapsedTimer timer;
    timer.start();
    auto running = work();
    co_await running;
    co_return timer.nsecsElapsed() / 1e6;
}

QCoro::Task<int> run(qint64 rows, QString path)
{
    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const QDateTime newest = QDateTime::currentDateTime();
    auto filling = fillStatusHistory(*database, rows, newest);
    co_await filling;

    const QList<FilterQuery> filters = {DateFilter::start(newest.addDays(-1)), DateFilter::end(newest),
                                        {QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")}};
    const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(filters);
    const SqlStatement page = StatusHistoryQueryBuilder::table().rowStatement(condition, QStringLiteral("created_at"),
                                                                              false, 10, 1);
    const SqlStatement count = StatusHistoryQueryBuilder::table().countStatement(condition);
    LoadStatusHistoryService load(sqlite);
    StatusSavingTransaction saving(sqlite);

    std::vector<double> pageTimes, countTimes, loadTimes, saveTimes;
    int lastCount = 0;
    for (int i = 0; i < 15; ++i) {
        auto pageRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = database->query(page.sql, page.args);
            co_await q;
        });
        pageTimes.push_back(co_await pageRun);
        auto countRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = database->query(count.sql, count.args);
            const QList<SqlRow> result = co_await q;
            lastCount = result.first().value(QStringLiteral("COUNT(*)")).toInt();
        });
        countTimes.push_back(co_await countRun);
        auto loadRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = load.call(filters, 10, 1, false, QStringLiteral("created_at"));
            co_await q;
        });
        loadTimes.push_back(co_await loadRun);
        // One new reading; the cut-off removes exactly the oldest row.
        auto oldestQuery = database->query(QStringLiteral("SELECT created_at FROM status_history ORDER BY created_at, id LIMIT 1"));
        const QList<SqlRow> oldest = co_await oldestQuery;
        const QString cutoff = oldest.first().value(QStringLiteral("created_at")).toString();
        StatusModel reading;
        reading.inputVoltage = 220;
        reading.outputVoltage = 220;
        reading.power = 30;
        reading.frequency = 60;
        reading.battery = 100;
        reading.batteryVoltage = 27.2;
        reading.temperature = 30;
        auto saveRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = saving.call(reading, cutoff);
            co_await q;
        });
        saveTimes.push_back(co_await saveRun);
    }
    std::printf("rows: %lld; last-24-hours \"alert\" rows: %d\n", static_cast<long long>(rows), lastCount);
    std::printf("page 1 of 10, date + state filter, by created_at: %.2f ms\n", median(pageTimes));
    std::printf("count of that filter:                            %.2f ms\n", median(countTimes));
    std::printf("both through LoadStatusHistoryService:           %.2f ms\n", median(loadTimes));
    std::printf("store one reading (the cut of one row follows):  %.2f ms\n", median(saveTimes));
    co_return 0;
}

} // namespace

int main(int argc, char **argv) { return runOnStatusHistory(argc, argv, run); }
