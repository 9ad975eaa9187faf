// How long the database worker is held while a version-2 file is upgraded at
// start and then checked whole: a reading is stored every 100 ms and the
// tasks are loaded every second meanwhile, and the longest wait of any of
// them for its answer is printed, with the time to the open, to the first
// stored reading and to the tasks' first load.
//
//   database-upgrade-benchmark FILE [ROWS] [cold]
//
// FILE is made when it does not exist: a version-2 file of ROWS readings
// (5,000,000 by default) one second apart. The upgrade changes the file, so a
// second run finds it up to date and measures only the open and the check.
// "cold" drops the file from the page cache first.
#include "app/core/data/services/sqlite/sqlite_database.h"
#include "app/core/data/services/sqlite/sqlite_file_check.h"
#include "app/core/data/utils/sqlite_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

void writeVersionTwo(const QString &path, qint64 rows)
{
    std::printf("writing a version-2 file of %lld readings...\n", static_cast<long long>(rows));
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("PRAGMA journal_mode = WAL");
    // Rows first, then the indexes and counts over them, as fast as SQLite
    // builds them; the values spread over every grade.
    raw.exec((QStringLiteral("BEGIN;") + SqliteSchema::createTables()
              + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                               "battery_charge, battery_voltage, temperature, status, created_at) "
                               "SELECT 215 + abs(random()) % 12, 220, 20 + abs(random()) % 70, "
                               "59 + (abs(random()) % 21) / 10.0, 100, 27.2, 30 + abs(random()) % 20, "
                               "CASE WHEN abs(random()) % 100 = 0 THEN 32 ELSE 0 END, "
                               "datetime('now', 'localtime', '-' || (%1 - i) || ' seconds') FROM n;")
                    .arg(rows)
              + SqliteSchema::createIndexes() + SqliteSchema::createGradeCounts()
              + QStringLiteral("COMMIT; PRAGMA user_version = 2;"))
                 .toStdString());
}

void dropFromCache(const QString &path)
{
    for (const QString &file : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

const QString InsertReading = QStringLiteral(
    "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
    "battery_voltage, temperature, status) VALUES (220, 220, 40, 60, 100, 27, 40, 0)");

// The longest wait of any request for its answer in one phase.
struct Waits {
    double longest = 0;
    int served = 0;
    void add(double ms)
    {
        longest = std::max(longest, ms);
        ++served;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: database-upgrade-benchmark FILE [ROWS] [cold]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qint64 rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 5000000;
    const bool cold = argc > 3 && QByteArray(argv[3]) == "cold";
    if (!QFile::exists(path))
        writeVersionTwo(path, rows);
    if (cold)
        dropFromCache(path);

    // The program's own check is put off; this one is timed instead.
    SqliteDatabase database(path, {.checkDelay = std::chrono::hours(24)});
    QElapsedTimer sinceStart;
    sinceStart.start();
    Waits upgrade, check;
    Waits *phase = &upgrade;
    double firstReading = -1, firstLoad = -1, upgraded = -1;
    std::unique_ptr<SqliteFileCheck> fileCheck;
    QElapsedTimer checking;

    const auto timed = [&](auto task, double *first) {
        QElapsedTimer asked;
        asked.start();
        QCoro::connect(std::move(task), &app, [&, asked, first, counted = phase](auto &&...) {
            counted->add(asked.nsecsElapsed() / 1e6);
            if (first && *first < 0)
                *first = sinceStart.nsecsElapsed() / 1e6;
        });
    };
    QCoro::connect(database.open(), &app, [&] {
        std::printf("open answered after %.0f ms\n", sinceStart.nsecsElapsed() / 1e6);
    });
    QTimer readings, loads, progress;
    QObject::connect(&readings, &QTimer::timeout, [&] { timed(database.insert(InsertReading), &firstReading); });
    QObject::connect(&loads, &QTimer::timeout,
                     [&] { timed(database.query(QStringLiteral("SELECT * FROM scheduled_tasks")), &firstLoad); });
    QObject::connect(&progress, &QTimer::timeout, [&] {
        if (upgraded >= 0)
            return;
        QCoro::connect(database.run([](SqlExecutor &executor) {
                           return executor.schemaVersion() == SqliteSchema::version
                                  && executor.query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = "
                                                                   "'status_history_retired'"))
                                         .isEmpty();
                       }),
                       &app, [&](bool done) {
                           if (!done || upgraded >= 0)
                               return;
                           upgraded = sinceStart.nsecsElapsed() / 1e6;
                           phase = &check;
                           checking.start();
                           fileCheck = std::make_unique<SqliteFileCheck>(
                               path, std::chrono::milliseconds(0),
                               [](const QString &damage) { std::printf("damage: %s\n", qPrintable(damage)); },
                               [&app] { QMetaObject::invokeMethod(&app, [&app] { app.quit(); }, Qt::QueuedConnection); });
                       });
    });
    readings.start(100);
    loads.start(1000);
    progress.start(500);
    timed(database.insert(InsertReading), &firstReading);
    timed(database.query(QStringLiteral("SELECT * FROM scheduled_tasks")), &firstLoad);
    app.exec();
    const double checkTook = checking.nsecsElapsed() / 1e6;
    readings.stop();
    loads.stop();
    progress.stop();
    fileCheck.reset();

    std::printf("first reading stored after %.0f ms, tasks first loaded after %.0f ms\n", firstReading, firstLoad);
    std::printf("upgrade: %.1f s; longest wait of %d requests: %.1f ms\n", upgraded / 1000, upgrade.served,
                upgrade.longest);
    std::printf("whole-file check: %.1f s; longest wait of %d requests: %.1f ms\n", checkTook / 1000, check.served,
                check.longest);
    return 0;
}
