#pragma once

// Database files as a long-used program leaves them, built in a few big
// statements (seconds for a million rows): readings one second apart, the
// newest at a given time, in the layout this program makes or in an older one.

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "support/wait_for_task.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QFile>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace HistoryFile {

// `rows` on-mains readings, one second apart, the newest at `newest`.
inline void insertReadings(SQLite::Database &database, qint64 rows, const QDateTime &newest)
{
    const qint64 oldest = newest.toSecsSinceEpoch() - (rows - 1);
    SQLite::Transaction transaction(database);
    database.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                 "battery_charge, battery_voltage, temperature, status, created_at) "
                                 "SELECT 220 + i % 10, 220, 20 + i % 70, 60, 100, 27, 30 + i % 20, 0, "
                                 "datetime(%2 + i, 'unixepoch', 'localtime') FROM n")
                      .arg(rows - 1)
                      .arg(oldest)
                      .toStdString());
    transaction.commit();
}

// A file of the layout this program makes: created by the program's own
// database service, then filled, its status-history indexes made again
// after the rows (a sorted build, several times faster than row by row).
inline void writeCurrent(const QString &path, qint64 rows, const QDateTime &newest)
{
    {
        SQLiteService service([path] { return path; });
        waitForTask(service.openDatabase());
    }
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
    std::vector<std::pair<std::string, std::string>> indexes;
    SQLite::Statement listing(database, "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                        "AND tbl_name = 'status_history' AND sql IS NOT NULL");
    while (listing.executeStep())
        indexes.emplace_back(listing.getColumn(0).getString(), listing.getColumn(1).getString());
    listing.reset();
    for (const auto &index : indexes)
        database.exec("DROP INDEX " + index.first);
    insertReadings(database, rows, newest);
    SQLite::Transaction transaction(database);
    for (const auto &index : indexes)
        database.exec(index.second);
    transaction.commit();
}

// A file of layout version 2: the tables, the time indexes and the grade
// counts, without the sort indexes of version 3.
inline void writeVersionTwo(const QString &path, qint64 rows, const QDateTime &newest)
{
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec("PRAGMA journal_mode=WAL");
    database.exec(SqliteSchema::createTables().toStdString());
    insertReadings(database, rows, newest);
    SQLite::Transaction transaction(database);
    database.exec(SqliteSchema::createIndexes().toStdString());
    database.exec(SqliteSchema::createGradeCounts().toStdString());
    database.exec("PRAGMA user_version = 2");
    transaction.commit();
}

// Drops the file's pages from the page cache, as after a reboot: every
// read of the next start goes to the disk.
inline bool dropFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

} // namespace HistoryFile
