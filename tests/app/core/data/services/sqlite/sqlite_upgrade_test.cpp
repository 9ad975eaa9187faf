/*
 * Fills a SQLite file at schema version 2 with hundreds of thousands of rows, opens it through the
 * database service and checks the move to SqliteSchema::version, both while it runs and once it is
 * done. The tests write the old file before they call db.database(), then poll with progressOf and
 * upgraded, which send their requests through the same SqliteDatabase. One test changes rows
 * midway and the other stops the service and reopens the file. Both end in expectUpToDate, which
 * compares the result with a newly created database.
 */
#include "app/core/data/services/sqlite/sqlite_upgrade.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_grade.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

namespace {

// A file as version 2 left it, filled in bulk: `rows` readings one second
// apart, every ninth on a mains alert, powers spread over every band.
void writeVersionTwoFile(const QString &path, int rows)
{
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // WAL is set before BEGIN because SQLite cannot switch into it inside a transaction.
    raw.exec("PRAGMA journal_mode = WAL");
    // The recursive query stops at i = rows, so ids and second offsets run from 1 to rows, and
    // powers cycle from 40 to 109. With 300000 rows the last reading falls on 2024-05-04 at
    // 11:20:00, which spreads the counts over four days. One transaction around the whole insert
    // spares a commit per row. The arg() call binds to the last literal only, so the schema text
    // before it is not searched for %1.
    raw.exec((QStringLiteral("BEGIN;") + SqliteSchema::createTables() + SqliteSchema::createIndexes()
              + SqliteSchema::createGradeCounts()
              + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                               "battery_charge, battery_voltage, temperature, status, created_at) "
                               "SELECT 220, 220, 40 + i % 70, 60, 100, 27, 40, CASE WHEN i % 9 = 0 THEN 32 ELSE 0 END, "
                               "datetime('2024-05-01 00:00:00', '+' || i || ' seconds') FROM n;"
                               "COMMIT; PRAGMA user_version = 2;")
                    .arg(rows))
                 .toStdString());
}

struct UpgradeProgress {
    int version = 0;
    qint64 copied = 0;
    bool retiredLeft = false;
};

// Reads the three values inside one run() call. The copy table is looked up by name before it is
// counted, since a SELECT on a missing table fails. As a result copied is 0 both before that table
// exists and after it has gone, so 0 alone does not tell a start from a finish.
UpgradeProgress progressOf(SqliteDatabase &database)
{
    return waitForTask(database.run([](SqlExecutor &executor) {
        const auto has = [&](const char *name) {
            return !executor.query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = ?"), {QString::fromLatin1(name)})
                        .isEmpty();
        };
        UpgradeProgress progress;
        progress.version = executor.schemaVersion();
        if (has("status_history_next"))
            progress.copied = executor.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history_next")).first().value("n").toLongLong();
        progress.retiredLeft = has("status_history_retired");
        return progress;
    }));
}

// A file at the current version that still has status_history_retired counts as unfinished, so
// waits on this also cover the removal of that table.
bool upgraded(SqliteDatabase &database)
{
    const UpgradeProgress progress = progressOf(database);
    return progress.version == SqliteSchema::version && !progress.retiredLeft;
}

// Takes the first value of the first row, so the statement must return at least one row. A plain
// COUNT does so even on an empty table.
qint64 countOf(TemporaryDatabase &db, const QString &sql)
{
    return db.query(sql).first().first().toLongLong();
}

// What a finished upgrade must give: the rows as they are now, their counts
// by day and grade, sound indexes, and the objects a new file has.
void expectUpToDate(TemporaryDatabase &db)
{
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().first().toInt(), SqliteSchema::version);
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check")).first().first().toString(), "ok");
    // GROUP BY yields no group for a day and grade without rows, so stored counts of zero are left
    // out before the two lists are compared.
    EXPECT_EQ(db.query(QStringLiteral("SELECT day, grade, rows FROM status_history_grade_counts WHERE rows > 0 "
                                      "ORDER BY day, grade")),
              db.query(QStringLiteral("SELECT substr(created_at, 1, 10) AS day, %1 AS grade, COUNT(*) AS rows "
                                      "FROM status_history GROUP BY 1, 2 ORDER BY 1, 2")
                           .arg(StatusGrade::code())));
    // The renamed indexes answer by their names on the connection that renamed them.
    const qint64 rows = countOf(db, QStringLiteral("SELECT COUNT(*) FROM status_history"));
    // INDEXED BY makes SQLite fail the statement if the named index is missing or cannot serve it,
    // where a plain query would quietly take another plan. The condition has to repeat the indexed
    // expression, and >= 0 is meant to hold for the whole table, so a lower count means rows
    // absent from the index.
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM status_history INDEXED BY status_history_grade "
                                         "WHERE (%1) >= 0")
                              .arg(StatusGrade::code())),
              rows);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM status_history INDEXED BY %1 WHERE (%2) >= 0")
                              .arg(SqliteSchema::sortIndexOf(QStringLiteral("power")), SqliteSchema::sortCode())),
              rows);
    // Compares type, name and table of the schema objects, not their SQL text. Sorting in the
    // subquery keeps the order of creation, which differs between an upgraded and a new file, out
    // of the comparison.
    const QString objects = QStringLiteral("SELECT group_concat(type || ' ' || name || ' on ' || tbl_name, '; ') "
                                           "FROM (SELECT * FROM sqlite_schema ORDER BY type, name)");
    TemporaryDatabase fresh;
    EXPECT_EQ(db.query(objects).first().first().toString(), fresh.query(objects).first().first().toString());
}

TEST(SqliteUpgradeTest, RequestsAreServedBetweenSlicesAndEveryRowIsKept)
{
    TemporaryDatabase db;
    constexpr int Rows = 300000;
    writeVersionTwoFile(db.path, Rows);
    const QString alerts = QStringLiteral("SELECT COUNT(*) FROM status_history WHERE power >= 80 AND power < 100");
    // Counted on a separate connection before db.database() is called, and the lambda closes that
    // connection at once. Powers 80 to 99 come from i % 70 between 40 and 59: 4285 full cycles of
    // 20 rows plus 11 from the last 50 rows give 85711.
    const qint64 alertsBefore = [&] {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READONLY);
        return raw.execAndGet(alerts.toStdString()).getInt64();
    }();
    const auto database = db.database();

    // A reading stored while the upgrade has only begun: the file answers at
    // its own version.
    const int storedAt = waitForTask(database->run([](SqlExecutor &executor) {
        executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                       "battery_charge, battery_voltage, temperature, status, created_at) "
                                       "VALUES (230, 220, 95, 61, 12, 27, 80, 32, '2024-05-05 00:00:00')"));
        return executor.schemaVersion();
    }));
    EXPECT_EQ(storedAt, 2);
    EXPECT_EQ(countOf(db, alerts), alertsBefore + 1);

    // The oldest rows deleted once copied, and one changed: the copy follows.
    ASSERT_TRUE(waitUntil([&] { return progressOf(*database).copied > 2000 || upgraded(*database); },
                          std::chrono::minutes(2)));
    EXPECT_EQ(waitForTask(database->update(QStringLiteral("DELETE FROM status_history WHERE id <= 1000"))), 1000);
    EXPECT_EQ(waitForTask(database->update(QStringLiteral("UPDATE status_history SET power = 100 WHERE id = 1001"))), 1);

    ASSERT_TRUE(waitUntil([&] { return upgraded(*database); }, std::chrono::minutes(5)));
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM status_history")), Rows + 1 - 1000);
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT MIN(id) FROM status_history")), 1001);
    // Row 1001 was written with power 40 + 1001 % 70 = 61, so 61 here would mean that the copy
    // kept the old value.
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT power FROM status_history WHERE id = 1001")), 100);
    expectUpToDate(db);
    // Ids go on after the last one ever given.
    EXPECT_EQ(db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                       "battery_charge, battery_voltage, temperature, status) "
                                       "VALUES (220, 220, 40, 60, 100, 27, 40, 0)")),
              Rows + 2);
}

TEST(SqliteUpgradeTest, AQuitBetweenSlicesLeavesAFileTheNextStartFinishes)
{
    TemporaryDatabase db;
    constexpr int Rows = 200000;
    writeVersionTwoFile(db.path, Rows);
    {
        const auto database = db.database();
        ASSERT_TRUE(waitUntil([&] { return progressOf(*database).copied > 0; }, std::chrono::minutes(2)));
    }
    db.service.reset(); // waits for the slice under way; no other starts
    qint64 copied = 0;
    {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READONLY);
        // The checks use a raw read-only connection, so looking at the file does not carry the
        // upgrade any further. The version is still 2 and the old table still complete, which is
        // what the next start has to work from.
        EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), 2);
        EXPECT_EQ(raw.execAndGet("SELECT COUNT(*) FROM status_history").getInt64(), Rows);
        copied = raw.execAndGet("SELECT COUNT(*) FROM status_history_next").getInt64();
        EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, Rows) << "the upgrade ran in one slice";

    db.reopen();
    const auto database = db.database();
    ASSERT_TRUE(waitUntil([&] { return upgraded(*database); }, std::chrono::minutes(5)));
    // An exact match shows that the resumed copy neither lost the rows copied before the stop nor
    // added them twice.
    EXPECT_EQ(countOf(db, QStringLiteral("SELECT COUNT(*) FROM status_history")), Rows);
    expectUpToDate(db);
}

} // namespace
