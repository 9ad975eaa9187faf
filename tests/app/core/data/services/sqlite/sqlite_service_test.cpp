/*
 * Checks how a database file is created, upgraded, refused or left alone when it is opened, and
 * how failed statements are reported. Many tests first prepare a file with a raw SQLite connection
 * or plain bytes; the first request through TemporaryDatabase then opens it. The results are read
 * back by queries, or by comparing the file's bytes from before and after. Raw connections used
 * for preparation sit in their own scopes, so that they are closed before the service opens the
 * file. Resetting the service closes the database, and reopen() plays the part of the next program
 * start.
 */
#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_grade.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <SQLiteCpp/Database.h>

#include <sys/stat.h>

namespace {

// Keeps the order of the rows, so the ORDER BY of the query decides how the list compares with the
// expected one.
QStringList names(const QList<SqlRow> &rows)
{
    QStringList list;
    for (const SqlRow &row : rows)
        list.append(row.value(QStringLiteral("name")).toString());
    return list;
}

TEST(SQLiteServiceTest, FirstOpenCreatesTheSchemaAtTheCurrentVersion)
{
    TemporaryDatabase db;
    // Setting up the database does not touch the disk; the query below is what creates the file.
    EXPECT_FALSE(QFile::exists(db.path));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM scheduled_tasks")).isEmpty());
    EXPECT_TRUE(QFile::exists(db.path));

    // SQLite makes sqlite_sequence by itself for AUTOINCREMENT columns, so it is left out.
    // Ordering by rowid lists the tables as they were created, which makes the order part of the
    // check.
    EXPECT_EQ(names(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name <> 'sqlite_sequence' ORDER BY rowid"))),
              (QStringList{"status_history", "events_and_failures", "autonomy_tests", "scheduled_tasks",
                           "email_server_settings", "email_messages", "snmp_configuration",
                           "status_history_grade_counts"}));
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), SqliteSchema::version);
    // Eleven names: the created_at index, the grade index and six sort indexes, plus three
    // triggers, whose names end in "counted".
    EXPECT_EQ(names(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                            "AND name LIKE 'status_history_%' ORDER BY name"))),
              (QStringList{"status_history_counted", "status_history_created_at", "status_history_grade",
                           "status_history_recounted", "status_history_sort_battery_charge",
                           "status_history_sort_frequency", "status_history_sort_input_voltage",
                           "status_history_sort_output_voltage", "status_history_sort_power",
                           "status_history_sort_temperature", "status_history_uncounted"}));
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA journal_mode")).first().value("journal_mode").toString(), "wal");
    EXPECT_EQ(names(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                            "AND name LIKE '%created_at' ORDER BY name"))),
              (QStringList{"autonomy_tests_created_at", "events_and_failures_created_at",
                           "status_history_created_at"}));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM email_server_settings")).isEmpty());
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM email_messages")).isEmpty());

    // The database sets created_at as local "yyyy-MM-dd HH:mm:ss".
    db.insert(QStringLiteral("INSERT INTO autonomy_tests (duration, test_performed) VALUES ('1', 'x')"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(db.query(QStringLiteral("SELECT created_at FROM autonomy_tests")).first().value("created_at").toString())
                    .hasMatch());
}

TEST(SQLiteServiceTest, EveryColumnIsDeclaredAsTheFileFormatRequires)
{
    // One line per column: name, declared type, NOT NULL, default, primary key.
    const auto columns = [](TemporaryDatabase &db, const QString &table) {
        QStringList lines;
        for (const SqlRow &c : db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            QString line = c.value("name").toString() + QLatin1Char(' ') + c.value("type").toString();
            // The pieces must be added in the order the expected lines use. An id has pk 1,
            // notnull 0 and no default and becomes "id INTEGER PRIMARY KEY"; a column with notnull
            // 1 and a default gets both endings.
            if (c.value("pk").toInt() == 1)
                line += QStringLiteral(" PRIMARY KEY");
            if (c.value("notnull").toInt() == 1)
                line += QStringLiteral(" NOT NULL");
            // The default is null when none is declared; otherwise it is the text of the
            // expression, which is compared literally, spaces included.
            if (!c.value("dflt_value").isNull())
                line += QStringLiteral(" DEFAULT ") + c.value("dflt_value").toString();
            lines << line;
        }
        return lines;
    };
    // Two kinds of created_at exist and must not be mixed up: four tables store local time, while
    // the e-mail and SNMP tables use CURRENT_TIMESTAMP, which SQLite gives in UTC.
    const QString local = QStringLiteral("created_at DATETIME NOT NULL DEFAULT datetime('now','localtime')");
    const QString utc = QStringLiteral("created_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP");
    const QString id = QStringLiteral("id INTEGER PRIMARY KEY");
    // The columns are compared as lists, so their order counts too: month_day has to stay the last
    // column of scheduled_tasks, and it is the one column there that may be null.
    const QList<QPair<QString, QStringList>> expected = {
        {"status_history",
         {id, "input_voltage INTEGER NOT NULL", "output_voltage INTEGER NOT NULL", "power INTEGER NOT NULL",
          "frequency INTEGER NOT NULL", "battery_charge INTEGER NOT NULL", "battery_voltage INTEGER NOT NULL",
          "temperature INTEGER NOT NULL", "status INTEGER NOT NULL", local}},
        {"events_and_failures",
         {id, "event_description TEXT NOT NULL", "alert_description TEXT NOT NULL", "is_failure BOOLEAN NOT NULL",
          local}},
        {"autonomy_tests", {id, "duration TEXT NOT NULL", "test_performed TEXT NOT NULL", local}},
        {"scheduled_tasks",
         {id, "date_time DATETIME NOT NULL", "events TEXT NOT NULL", "frequency TEXT NOT NULL", local,
          "month_day INTEGER"}},
        {"email_server_settings",
         {id, "email_server TEXT NOT NULL", "port TEXT NOT NULL", "user_smtp TEXT NOT NULL",
          "password_smtp TEXT NOT NULL", "recipient_email TEXT NOT NULL", "isSSL BOOLEAN NOT NULL",
          "isEmail BOOLEAN NOT NULL", "isPopup BOOLEAN NOT NULL", utc}},
        {"email_messages", {id, "event TEXT NOT NULL", "description TEXT NOT NULL", utc}},
        {"snmp_configuration",
         {id, "ip_address TEXT NOT NULL", "snmp_port TEXT NOT NULL", "snmp_trap_port TEXT NOT NULL", utc}},
    };
    TemporaryDatabase db;
    for (const auto &[table, lines] : expected) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(columns(db, table), lines);
        // Ids are never reused, and date_time is the one UNIQUE column.
        const QString sql = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table})
                                .value(0)
                                .value("sql")
                                .toString();
        EXPECT_TRUE(sql.contains(QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"))) << sql.toStdString();
        EXPECT_EQ(sql.count(QStringLiteral("UNIQUE")), table == QStringLiteral("scheduled_tasks") ? 1 : 0);
        if (table == QStringLiteral("scheduled_tasks"))
            EXPECT_TRUE(sql.contains(QStringLiteral("date_time DATETIME NOT NULL UNIQUE"))) << sql.toStdString();
    }
}

TEST(SQLiteServiceTest, AReopenKeepsRowsAndDoesNotRunTheSchemaAgain)
{
    TemporaryDatabase db;
    db.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, is_failure) "
                             "VALUES ('e', 'a', 'true')"));
    { const auto handle = db.database(); waitForTask(handle->execute(QStringLiteral("DROP TABLE email_messages"))); }
    // The dropped table is the marker: if the schema ran again at this open, email_messages would
    // be back.
    db.reopen();
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM events_and_failures")).size(), 1);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'email_messages'")).isEmpty());
}

TEST(SQLiteServiceTest, OverlappingOpensGetTheSameHandle)
{
    TemporaryDatabase db;
    // Both opens are started before either is waited for, so the second meets one that may still
    // be under way. The handles are then compared for identity, and a later open must give the
    // same one as well.
    auto first = db.service->openDatabase();
    auto second = db.service->openDatabase();
    EXPECT_EQ(waitForTask(std::move(first)), waitForTask(std::move(second)));
    EXPECT_EQ(db.database(), waitForTask(db.service->openDatabase()));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, just as an empty file does, so two equal
    // results alone do not prove that the file is there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SQLiteServiceTest, AFileOfANewerVersionIsReadButNeverWritten)
{
    TemporaryDatabase db;
    {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The version has to stay above SqliteSchema::version for this test to mean anything; once
        // the schema reaches 7, a higher number is needed here.
        raw.exec("CREATE TABLE kept (x TEXT); INSERT INTO kept VALUES ('row'); PRAGMA user_version = 7");
    }
    const QByteArray before = contentsOf(db.path);
    EXPECT_EQ(db.query(QStringLiteral("SELECT x FROM kept")).size(), 1);
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), 7);
    // The table made above is still the only object: no part of the program's own schema was
    // added.
    EXPECT_EQ(names(db.query(QStringLiteral("SELECT name FROM sqlite_master"))), QStringList{"kept"});
    EXPECT_THROW(db.insert(QStringLiteral("INSERT INTO kept VALUES ('new')")), NewerDatabaseVersionException);
    // This table does not exist in the file. The version error still has to come first, and not a
    // complaint about a missing table.
    EXPECT_THROW(db.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, "
                                          "is_failure) VALUES ('a', 'b', 'false')")),
                 NewerDatabaseVersionException);
    db.service.reset();
    // Compared after the close, so that anything written at closing time would show as well.
    EXPECT_EQ(contentsOf(db.path), before);
    // A log beside the file would mean that it had been switched to write-ahead logging.
    EXPECT_FALSE(QFile::exists(db.path + QStringLiteral("-wal")));
}

// A version-1 file as the program left it: tables, created_at indexes, and
// readings of a few days.
void writeVersionOneFile(const QString &path, int rows)
{
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // These are the program's current schema functions, so the file is of version 1 only as long
    // as they leave out the grade counts and the sort indexes that later versions add.
    raw.exec((SqliteSchema::createTables() + SqliteSchema::createIndexes()).toStdString());
    raw.exec("BEGIN");
    SQLite::Statement insert(raw, "INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                  "battery_charge, battery_voltage, temperature, status, created_at) "
                                  "VALUES (220, 220, ?, 60, 100, 27, 40, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        // Runs from 40 to 109 and so crosses 80 and 100, the limits that the alert query further
        // down uses.
        insert.bind(1, 40 + i % 70);
        // Every ninth row carries bit 32, which makes it an alert whatever its power.
        insert.bind(2, i % 9 == 0 ? 32 : 0);
        // Spreads the rows over three days: row 4 gets 2024-05-02 10:00:04.
        insert.bind(3, QStringLiteral("2024-05-%1 10:00:%2").arg(1 + i % 3, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toStdString());
        insert.exec();
        // A statement that has run must be reset before it can be bound and run again; the next
        // round overwrites all three values.
        insert.reset();
    }
    raw.exec("COMMIT; PRAGMA user_version = 1");
}

// Every row's every value, in one text.
const char *const AllRows = "SELECT group_concat(id || ',' || input_voltage || ',' || output_voltage || ',' || power || ',' "
                            "|| frequency || ',' || battery_charge || ',' || battery_voltage || ',' || temperature || ',' "
                            "|| status || ',' || created_at, ';') AS all_rows FROM (SELECT * FROM status_history ORDER BY id)";

QString allRows(TemporaryDatabase &db)
{
    // Rows are joined by semicolons, so n rows give n - 1 of them. The values are joined with ||,
    // where a single null would make the whole row vanish from the text; every column is NOT NULL.
    return db.query(QString::fromLatin1(AllRows)).first().value("all_rows").toString();
}

TEST(SQLiteServiceTest, AVersionOneFileIsUpgradedInOneStepKeepingEveryRow)
{
    TemporaryDatabase db;
    writeVersionOneFile(db.path, 1000);
    // Read over a connection of its own, because a request through db would already upgrade the
    // file. The lambda's end closes it.
    const QString before = [&] {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READONLY);
        return QString::fromStdString(raw.execAndGet(AllRows).getString());
    }();
    ASSERT_EQ(before.count(u';'), 999);

    // This first request opens the file and so runs the upgrade.
    EXPECT_EQ(allRows(db), before);
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), SqliteSchema::version);
    // The day counts hold every row, by its day and grade.
    const QString code = StatusGrade::code();
    // The stored counts are compared with counts worked out afresh from the rows. The day is the
    // first ten characters of created_at, and the grade comes from the SQL expression that
    // StatusGrade supplies.
    EXPECT_EQ(db.query(QStringLiteral("SELECT day, grade, rows FROM status_history_grade_counts ORDER BY day, grade")),
              db.query(QStringLiteral("SELECT substr(created_at, 1, 10) AS day, %1 AS grade, COUNT(*) AS rows "
                                      "FROM status_history GROUP BY 1, 2 ORDER BY 1, 2")
                           .arg(code)));
    db.reopen();
    EXPECT_EQ(allRows(db), before);
    // A second start must not count the rows again: the sum stays at 1000 and does not become
    // 2000.
    EXPECT_EQ(db.query(QStringLiteral("SELECT SUM(rows) AS n FROM status_history_grade_counts")).first().value("n"), 1000);
}

// The schema objects of a file and their definitions, in one text.
QString schemaOf(TemporaryDatabase &db)
{
    // Sorted by type and name, so the order of creation does not matter. The index SQLite makes by
    // itself for a UNIQUE column has no SQL text and shows up with its name alone.
    QStringList lines;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")))
        lines.append(row.value("type").toString() + ' ' + row.value("name").toString() + ' ' + row.value("sql").toString());
    return lines.join('\n');
}

TEST(SQLiteServiceTest, AVersionTwoFileGetsTheSortIndexesKeepingEveryRowAndItsCounts)
{
    TemporaryDatabase db;
    writeVersionOneFile(db.path, 600);
    {
        // As the version before left it: the grade counts, one more row
        // through their trigger, and no sort index.
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READWRITE);
        raw.exec(("BEGIN; " + SqliteSchema::createGradeCounts() + " COMMIT; PRAGMA user_version = 2").toStdString());
        // The day, 2024-05-04, is not among the three days written before, so the trigger has to
        // add a new count and cannot just raise an existing one.
        raw.exec("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
                 "battery_voltage, temperature, status, created_at) VALUES (230, 220, 95, 61, 12, 27, 80, 32, "
                 "'2024-05-04 09:00:00')");
    }
    // Opens and closes a connection for every call, so nothing is left open on the file when the
    // service upgrades it.
    const auto read = [&](const char *sql) {
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READONLY);
        return QString::fromStdString(raw.execAndGet(sql).getString());
    };
    const char *const counts = "SELECT group_concat(day || ',' || grade || ',' || rows, ';') FROM "
                               "(SELECT * FROM status_history_grade_counts ORDER BY day, grade)";
    const QString rowsBefore = read(AllRows), countsBefore = read(counts);
    // The 600 rows written and the one added make 601, hence 600 separators.
    ASSERT_EQ(rowsBefore.count(u';'), 600);

    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(),
              SqliteSchema::version);
    EXPECT_EQ(allRows(db), rowsBefore);
    // The step from version 2 must neither drop the existing counts nor add the rows to them a
    // second time.
    EXPECT_EQ(db.query(QString::fromLatin1(counts)).first().first().toString(), countsBefore);
    for (const QString &column : SqliteSchema::sortedColumns())
        EXPECT_EQ(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?"),
                           {SqliteSchema::sortIndexOf(column)})
                      .size(),
                  1)
            << column.toStdString();
    // The indexes answer what the table holds.
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check")).first().first().toString(), "ok");
    db.reopen();
    EXPECT_EQ(allRows(db), rowsBefore);
}

TEST(SQLiteServiceTest, AFileAtTheCurrentVersionIsLeftAsItIs)
{
    TemporaryDatabase db;
    db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                             "battery_charge, battery_voltage, temperature, status) VALUES (220, 220, 85, 60, 100, 27, 40, 0)"));
    const QString schema = schemaOf(db), rows = allRows(db);
    db.service.reset(); // closed: every change in the file itself
    const QByteArray before = contentsOf(db.path);
    // Guards the last comparison: if the file could not be read, two empty arrays would be equal.
    ASSERT_FALSE(before.isEmpty());

    db.reopen();
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), SqliteSchema::version);
    EXPECT_EQ(schemaOf(db), schema);
    EXPECT_EQ(allRows(db), rows);
    db.service.reset();
    // Opening and reading a current file must not change a single byte, not even by writing the
    // same version again.
    EXPECT_EQ(contentsOf(db.path), before);
}

TEST(SQLiteServiceTest, AFailedUpgradeLeavesTheFileAtItsVersionAndInUse)
{
    TemporaryDatabase db;
    writeVersionOneFile(db.path, 30);
    {
        // Something in the way of the grade index's name.
        SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READWRITE);
        // Tables and indexes share one set of names in SQLite, so the index status_history_grade
        // cannot be created while this table exists.
        raw.exec("CREATE TABLE status_history_grade (x TEXT)");
    }
    // The open itself succeeds although the upgrade fails, and the file keeps version 1.
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), 1);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'status_history_grade_counts'"))
                    .isEmpty());
    // Unlike a file of a newer version, this one still takes new rows.
    db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                             "battery_charge, battery_voltage, temperature, status) VALUES (220, 220, 85, 60, 100, 27, 40, 0)"));
    LoadStatusHistoryService service(*db.service);
    // The history must be able to count by state without the table of grade counts. Among the 30
    // rows the power stays between 40 and 69, and rows 0, 9, 18 and 27 have bit 32; with the new
    // row at power 85 that makes five alerts.
    const auto alert = waitForTask(service.call({{QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")}}, 10, 1));
    EXPECT_EQ(alert.totalItems, db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE (power >= 80 AND "
                                                        "power < 100) OR (status & 32) <> 0"))
                                    .first()
                                    .value("n")
                                    .toInt());
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).first().value("n"), 31);
    // Cleared the way, the next start upgrades it.
    { const auto handle = db.database(); waitForTask(handle->execute(QStringLiteral("DROP TABLE status_history_grade"))); }
    db.reopen();
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), SqliteSchema::version);
    // All 31 rows are counted, including the one stored while the upgrade was still outstanding.
    EXPECT_EQ(db.query(QStringLiteral("SELECT SUM(rows) AS n FROM status_history_grade_counts")).first().value("n"), 31);
}

TEST(SQLiteServiceTest, AFileThatFailsItsCheckIsDamagedAndStaysAsItIs)
{
    struct Case {
        const char *name;
        const char *script;
        // Bytes overwritten at this offset, if any.
        qint64 spoilAt;
    };
    // In the second case the offset is 8200, eight bytes into the third page. The first page, with
    // the header and the schema, stays intact, so the damage only shows when the other pages are
    // checked.
    const Case cases[] = {
        {"a negative user_version", "CREATE TABLE kept (x TEXT); PRAGMA user_version = -3", -1},
        {"a damaged page", "PRAGMA page_size = 4096; CREATE TABLE kept (x TEXT); PRAGMA user_version = 1", 2 * 4096 + 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDatabase db;
        {
            SQLite::Database raw(db.path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            raw.exec(c.script);
            // 200 rows of 100 characters take about 20000 bytes, so the file reaches well past the
            // spoiled offset.
            for (int i = 0; i < 200; ++i)
                raw.exec("INSERT INTO kept VALUES ('" + std::string(100, 'a' + i % 26) + "')");
        }
        if (c.spoilAt >= 0) {
            QFile file(db.path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(c.spoilAt));
            file.write(QByteArray(64, '\xff'));
        }
        const QByteArray before = contentsOf(db.path);
        // The second request has to fail like the first; a failed check must not leave a usable
        // database behind.
        for (int i = 0; i < 2; ++i) {
            try {
                db.database();
                ADD_FAILURE() << "a damaged file opened";
            } catch (const DatabaseException &error) {
                // SQLite keeps the basic error in the low byte and details above it. For example,
                // 779 & 0xff is 11, so the finer kinds of corruption pass as well.
                EXPECT_EQ(error.extendedCode() & 0xff, 11) << error.what(); // SQLITE_CORRUPT
            }
        }
        db.service.reset();
        EXPECT_EQ(contentsOf(db.path), before);
        EXPECT_FALSE(QFile::exists(db.path + QStringLiteral("-wal")));
    }
}

TEST(SQLiteServiceTest, AGarbageFileFailsEveryRequestAndStaysAsItIs)
{
    TemporaryDatabase db;
    // Text without SQLite's file header is no database at all, which gives a different code from
    // the damaged files above.
    const QByteArray garbage = QByteArray(4096, 'x');
    {
        QFile file(db.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    for (int i = 0; i < 2; ++i) {
        try {
            db.database();
            ADD_FAILURE() << "a garbage file opened";
        } catch (const DatabaseException &error) {
            EXPECT_EQ(error.extendedCode() & 0xff, 26) << error.what(); // SQLITE_NOTADB
        }
    }
    EXPECT_EQ(contentsOf(db.path), garbage);
}

TEST(SQLiteServiceTest, ANewFileIsPrivateToTheUserWhateverTheUmask)
{
    // With the mask at 0 the file gets exactly the permissions its creator asks for; a strict mask
    // would hide a request that is too wide. The mask belongs to the whole process, so it is put
    // back before the checks, one of which can end the test early.
    const mode_t previous = ::umask(0);
    TemporaryDatabase db;
    db.database();
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(db.path).constData(), &info), 0);
    // The upper bits of st_mode hold the file type and are masked off before the comparison.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SQLiteServiceTest, ADuplicateTaskDateIsAUniqueErrorAndOtherFailuresAreNot)
{
    TemporaryDatabase db;
    const QString insert = QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)");
    db.insert(insert, {QStringLiteral("2024-05-01 10:30:00.000"), QStringLiteral("Desligar PC"), QStringLiteral("Uma vez")});
    try {
        db.insert(insert, {QStringLiteral("2024-05-01 10:30:00.000"), QStringLiteral("Bipe"), QStringLiteral("Diariamente")});
        FAIL() << "the duplicate was stored";
    } catch (const UniqueConstraintException &e) {
        // The duplicate must also be recognisable from the message text alone.
        EXPECT_TRUE(DatabaseException::isUniqueViolation(QString::fromUtf8(e.what())));
    }
    const auto rows = db.query(QStringLiteral("SELECT events FROM scheduled_tasks"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("events").toString(), "Desligar PC");
    // The same statement, failed once, stores the next row; neither it nor
    // a statement stopped at its first row holds anything of the file after:
    // another connection checkpoints it whole at once.
    db.insert(insert, {QStringLiteral("2024-05-02 10:30:00.000"), QStringLiteral("Bipe"), QStringLiteral("Diariamente")});
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM scheduled_tasks")).size(), 2);
    // A statement that returns rows is not accepted as an insert and throws at its first row.
    EXPECT_THROW(db.insert(QStringLiteral("SELECT * FROM scheduled_tasks")), DatabaseException);
    SQLite::Database other(db.path.toStdString(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(other.execAndGet("PRAGMA wal_checkpoint(TRUNCATE)").getInt(), 0) << "a read still open";

    // The first of these repeats a stored date but also leaves out frequency. SQLite checks NOT
    // NULL before UNIQUE, so it must not be reported as a duplicate.
    const struct {
        const char *sql;
    } others[] = {
        {"INSERT INTO scheduled_tasks (date_time, events) VALUES ('2024-05-02 10:30:00.000', 'x')"},
        {"INSERT INTO events_and_failures (event_description) VALUES ('x')"},
        {"SELECT * FROM no_such_table"},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.sql);
        try {
            db.query(QString::fromLatin1(other.sql));
            ADD_FAILURE() << "no error";
        } catch (const UniqueConstraintException &) {
            // This handler has to stand before the one for DatabaseException, which would
            // otherwise take the duplicate error as well and hide the mistake.
            ADD_FAILURE() << "reported as a duplicate";
        } catch (const DatabaseException &e) {
            EXPECT_FALSE(DatabaseException::isUniqueViolation(QString::fromUtf8(e.what())));
        }
    }
}

TEST(SQLiteServiceTest, AFailedOpenIsTriedAgainByTheNextRequest)
{
    TemporaryDatabase db;
    ASSERT_TRUE(QDir().mkpath(db.path)); // a folder where the file should be
    EXPECT_THROW(db.database(), DatabaseException);
    ASSERT_TRUE(QDir(db.path).removeRecursively());
    // The failure must not be remembered: with the folder gone, the same service opens and creates
    // the file.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM status_history")).isEmpty());
}

TEST(SQLiteServiceTest, ATransactionThatThrowsLeavesNothingBehind)
{
    TemporaryDatabase db;
    auto database = db.database();
    EXPECT_THROW(waitForTask(database->transaction([](SqlExecutor &executor) {
                     executor.insert(QStringLiteral("INSERT INTO autonomy_tests (duration, test_performed) VALUES ('1', 'a')"));
                     // Leaves out test_performed, which is NOT NULL, and so throws after the first
                     // insert has succeeded. That first row has to be rolled back with it.
                     executor.insert(QStringLiteral("INSERT INTO autonomy_tests (duration) VALUES ('2')"));
                 })),
                 DatabaseException);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM autonomy_tests")).isEmpty());
}

} // namespace

TEST(SQLiteServiceTest, WithoutADataFolderTheFileNamedIsWhereItWouldBe)
{
    // A plain file where the data folder's parent should be: no folder can
    // be made, and messages still name the database file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Set before the service is created, so that its default path leads below the plain file,
    // where no vantelo folder can be made.
    qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit());
    SQLiteService service;
    EXPECT_THROW(waitForTask(service.openDatabase()), DatabaseException);
    // The path is known although the open failed and nothing exists there.
    EXPECT_EQ(service.filePath(), blocker.fileName() + QStringLiteral("/vantelo/corvane_nobreak_management_service.db"));
    qputenv("XDG_DATA_HOME", saved);
}
