// Status history at scale: fills a database with N readings one second apart
// (5,000,000 by default, ending now) and times what the program does on it
// most: the start, from opening the file to the first reading stored, with
// the file cold (dropped from the page cache) and warm, and to the
// return of the tasks' load asked beside it; page 1 of a filtered
// list, its count, and the store of one reading (its retention cut of one
// row runs after it, in the background; medians of 15 runs, the store's
// processor time too). With CHECK_SECONDS set, the longest store of one
// reading a second from a new start until CHECK_SECONDS after its whole-file
// check begins. With CUT_DAYS set, last, a retention cut-off that removes the
// oldest CUT_DAYS days, timed until its last slice (the file keeps that loss).
//
//   [CHECK_SECONDS=120] [CUT_DAYS=30] status-history-benchmark [ROWS] [DATABASE-FILE]
//
// Without a file the database lives in a temporary folder. An existing file
// with the requested number of rows is reused.
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/date_filter.h"
#include "status_history_fill.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QCoro::Task<double> timeOnce(std::function<QCoro::Task<void>()> work)
{
    QElapsedTimer timer;
    timer.start();
    auto running = work();
    co_await running;
    co_return timer.nsecsElapsed() / 1e6;
}

// Drops the file and its journal from the page cache, as after a reboot.
void dropFromCache(const QString &path)
{
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

struct StartTimes {
    double firstReadingMs = 0;
    double tasksLoadMs = 0;
};

// The milliseconds on `timer` when the task scheduler's load returns.
QCoro::Task<double> untilLoaded(LoadScheduledTasksService &loadTasks, const QElapsedTimer &timer)
{
    auto loading = loadTasks.call();
    co_await loading;
    co_return timer.nsecsElapsed() / 1e6;
}

// From a new service on the file (the program's start) to its first reading
// stored, and to the return of the task scheduler's first load of its rows,
// both asked at once as the program asks them; the reading is taken out
// again after, so that the file keeps the number of rows it was filled with.
QCoro::Task<StartTimes> startTimes(QString path)
{
    QElapsedTimer timer;
    timer.start();
    SQLiteService sqlite([path] { return path; });
    StatusSavingTransaction saving(sqlite);
    LoadScheduledTasksService loadTasks(sqlite);
    StartTimes times;
    auto loading = untilLoaded(loadTasks, timer);
    auto storing = saving.call(mainsReading(), std::nullopt);
    const StatusModel stored = co_await storing;
    times.firstReadingMs = timer.nsecsElapsed() / 1e6;
    times.tasksLoadMs = co_await loading;
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto removing = database->query(QStringLiteral("DELETE FROM status_history WHERE id = ?"), {*stored.id});
    co_await removing;
    co_return times;
}

// A new start that stores one reading a second for the check's delay and
// `seconds` more, as the program does while its whole-file check reads the
// file beside the worker; prints the longest store before the check and
// after its start. The readings are taken out again after.
QCoro::Task<void> storesDuringTheCheck(QString path, int seconds)
{
    const SqliteDatabase::Options options;
    const qint64 checkAt = std::chrono::duration_cast<std::chrono::milliseconds>(options.checkDelay).count();
    SQLiteService sqlite([path] { return path; });
    StatusSavingTransaction saving(sqlite);
    QElapsedTimer sinceStart;
    sinceStart.start();
    double before = 0, during = 0;
    QVariantList ids;
    while (sinceStart.elapsed() < checkAt + seconds * 1000LL) {
        const bool checking = sinceStart.elapsed() >= checkAt;
        QElapsedTimer timer;
        timer.start();
        auto storing = saving.call(mainsReading(), std::nullopt);
        const StatusModel stored = co_await storing;
        const double ms = timer.nsecsElapsed() / 1e6;
        (checking ? during : before) = std::max(checking ? during : before, ms);
        ids.append(*stored.id);
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(std::max<qint64>(0, 1000 - timer.elapsed())));
        co_await pause;
    }
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    for (const QVariant &id : ids) {
        auto removing = database->query(QStringLiteral("DELETE FROM status_history WHERE id = ?"), {id});
        co_await removing;
    }
    std::printf("one reading a second, the longest store: %.1f ms in the first %lld s, %.1f ms in the %d s after "
                "the whole-file check starts\n",
                before, static_cast<long long>(checkAt / 1000), during, seconds);
    std::fflush(stdout);
}

QCoro::Task<int> run(qint64 rows, QString path)
{
    {
        SQLiteService filler([path] { return path; });
        auto opening = filler.openDatabase();
        const std::shared_ptr<SqliteDatabase> database = co_await opening;
        auto filling = fillStatusHistory(*database, rows, QDateTime::currentDateTime());
        co_await filling;
    }
    dropFromCache(path);
    auto startingCold = startTimes(path);
    const StartTimes cold = co_await startingCold;
    auto startingWarm = startTimes(path);
    const StartTimes warm = co_await startingWarm;
    std::printf("start to the first stored reading: cold %.0f ms, warm %.0f ms\n", cold.firstReadingMs,
                warm.firstReadingMs);
    std::printf("start to the tasks' load: cold %.0f ms, warm %.0f ms\n", cold.tasksLoadMs, warm.tasksLoadMs);
    std::fflush(stdout);

    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto newestQuery = database->query(QStringLiteral("SELECT MAX(created_at) AS newest FROM status_history"));
    const QList<SqlRow> newestRows = co_await newestQuery;
    const QDateTime newest = SqlValueText::parseDateTime(newestRows.first().value(QStringLiteral("newest")).toString());

    const QList<FilterQuery> filters = {DateFilter::start(newest.addDays(-1)), DateFilter::end(newest),
                                        {QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")}};
    const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(filters);
    const SqlStatement page = StatusHistoryQueryBuilder::table().rowStatement(condition, QStringLiteral("created_at"),
                                                                              false, 10, 1);
    const SqlStatement count = StatusHistoryQueryBuilder::table().countStatement(condition);
    LoadStatusHistoryService load(sqlite);
    StatusSavingTransaction saving(sqlite);

    std::vector<double> pageTimes, countTimes, loadTimes, saveTimes, saveProcessor;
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
        const StatusModel reading = mainsReading();
        const double processorBefore = processorSeconds();
        auto saveRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = saving.call(reading, cutoff);
            co_await q;
        });
        saveTimes.push_back(co_await saveRun);
        saveProcessor.push_back((processorSeconds() - processorBefore) * 1e6);
    }
    std::printf("rows: %lld; last-24-hours \"alert\" rows: %d\n", static_cast<long long>(rows), lastCount);
    std::printf("page 1 of 10, date + state filter, by created_at: %.2f ms\n", median(pageTimes));
    std::printf("count of that filter:                            %.2f ms\n", median(countTimes));
    std::printf("both through LoadStatusHistoryService:           %.2f ms\n", median(loadTimes));
    std::printf("store one reading (the cut of one row follows):  %.2f ms, %.0f us of processor time\n",
                median(saveTimes), median(saveProcessor));
    std::fflush(stdout);
    if (const int seconds = qEnvironmentVariableIntValue("CHECK_SECONDS"); seconds > 0) {
        auto during = storesDuringTheCheck(path, seconds);
        co_await during;
    }
    if (const int days = qEnvironmentVariableIntValue("CUT_DAYS"); days > 0) {
        auto oldestQuery = database->query(QStringLiteral("SELECT MIN(created_at) AS oldest FROM status_history"));
        const QList<SqlRow> oldest = co_await oldestQuery;
        const QDateTime from = SqlValueText::parseDateTime(oldest.first().value(QStringLiteral("oldest")).toString());
        const QString cutoff = SqlValueText::storedDateTime(from.addDays(days));
        auto counting = database->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE created_at <= ?"),
                                        {cutoff});
        const QList<SqlRow> cut = co_await counting;
        int slices = 0;
        QObject::connect(&saving.retention(), &StatusHistoryRetention::sliceRemoved, [&slices](int) { ++slices; });
        auto cutRun = timeOnce([&]() -> QCoro::Task<void> {
            auto q = saving.call(mainsReading(), cutoff);
            co_await q;
            if (saving.retention().isCutting())
                co_await qCoro(&saving.retention(), &StatusHistoryRetention::cutEnded);
        });
        const double ms = co_await cutRun;
        std::printf("retention cut of %d days (%lld rows) in %d slices: %.1f s\n", days,
                    cut.first().value(QStringLiteral("n")).toLongLong(), slices, ms / 1e3);
    }
    co_return 0;
}

} // namespace

int main(int argc, char **argv) { return runOnStatusHistory(argc, argv, run); }
