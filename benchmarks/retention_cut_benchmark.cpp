// The retention cut of a long history: fills a database with N readings one
// second apart (5,000,000 by default, ending now), cuts every row older than
// one day the way status recording does, and meanwhile stores a reading
// every 100 ms. Prints the number of slices, the longest pause between two
// slices (what one slice holds the database worker for), the longest wait
// of a reading's store while the cut ran, and the cut's whole time.
//
//   retention-cut-benchmark [ROWS] [DATABASE-FILE]
//
// The cut removes the rows it cuts: a file given on the command line is
// filled again at the next run.
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "status_history_fill.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

StatusModel reading()
{
    StatusModel model = mainsReading();
    model.createdAt = QDateTime::currentDateTime();
    return model;
}

QCoro::Task<int> run(qint64 rows, QString path)
{
    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const QDateTime newest = QDateTime::currentDateTime();
    auto filling = fillStatusHistory(*database, rows, newest);
    co_await filling;

    StatusSavingTransaction saving(sqlite);
    StatusHistoryRetention &retention = saving.retention();
    QElapsedTimer sinceSlice;
    double longestSlice = 0;
    int slices = 0;
    qint64 removed = 0;
    QObject::connect(&retention, &StatusHistoryRetention::sliceRemoved, [&](int n) {
        longestSlice = std::max(longestSlice, sinceSlice.nsecsElapsed() / 1e6);
        sinceSlice.restart();
        ++slices;
        removed += n;
    });

    // A reading every 100 ms while the cut runs, each timed to its store.
    std::vector<double> waits;
    QTimer readings;
    readings.setInterval(100);
    QObject::connect(&readings, &QTimer::timeout, [&] {
        [](StatusSavingTransaction &saving, std::vector<double> &waits) -> QCoro::Task<void> {
            QElapsedTimer timer;
            timer.start();
            auto storing = saving.call(reading(), std::nullopt);
            co_await storing;
            waits.push_back(timer.nsecsElapsed() / 1e6);
        }(saving, waits);
    });

    QElapsedTimer whole;
    whole.start();
    sinceSlice.start();
    const QString cutoff = newest.addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    retention.cutTo(cutoff);
    readings.start();
    co_await qCoro(&retention, &StatusHistoryRetention::cutEnded);
    readings.stop();
    const double seconds = whole.nsecsElapsed() / 1e9;

    std::sort(waits.begin(), waits.end());
    std::printf("rows: %lld; cut: %lld rows in %d slices, %.1f s\n", static_cast<long long>(rows),
                static_cast<long long>(removed), slices, seconds);
    std::printf("longest pause between two slices:   %.1f ms\n", longestSlice);
    std::printf("readings stored during the cut:     %zu\n", waits.size());
    if (!waits.empty()) {
        std::printf("reading store, median:              %.1f ms\n", waits[waits.size() / 2]);
        std::printf("reading store, longest:             %.1f ms\n", waits.back());
    }
    co_return 0;
}

} // namespace

int main(int argc, char **argv) { return runOnStatusHistory(argc, argv, run); }
