/*
 * Generates the SQL that builds and upgrades the database, and empties the readings table.
 * createTables still makes the version 1 layout, so a new file needs the steps to versions 2, 3
 * and 4 on top. The grade code from StatusGrade ties the parts together: the grade index, the sort
 * indexes, the first fill of the counts and the triggers use it. The counts stay right only while
 * fill and triggers compute day and grade alike.
 */
#include "app/core/data/utils/sqlite_schema.h"

#include "app/core/data/utils/status_grade.h"

QString SqliteSchema::createStatusHistory(const QString &table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS `%1` ("
                          "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "input_voltage INTEGER NOT NULL, "
                          "output_voltage INTEGER NOT NULL, "
                          "power INTEGER NOT NULL, "
                          "frequency INTEGER NOT NULL, "
                          "battery_charge INTEGER NOT NULL, "
                          "battery_voltage INTEGER NOT NULL, "
                          "temperature INTEGER NOT NULL, "
                          "status INTEGER NOT NULL, "
                          "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n")
        .arg(table);
}

const QStringList &SqliteSchema::statusHistoryColumns()
{
    // Same names and order as in createStatusHistory; a column changed there has to change here
    // too.
    static const QStringList columns = {
        QStringLiteral("id"),           QStringLiteral("input_voltage"),   QStringLiteral("output_voltage"),
        QStringLiteral("power"),        QStringLiteral("frequency"),       QStringLiteral("battery_charge"),
        QStringLiteral("battery_voltage"), QStringLiteral("temperature"), QStringLiteral("status"),
        QStringLiteral("created_at")};
    return columns;
}

const QString &SqliteSchema::createTables()
{
    // scheduled_tasks has no month_day here, because addTaskMonthDay adds it on a new file as
    // well, and ADD COLUMN would fail if it were there already.
    static const QString script = createStatusHistory(QStringLiteral("status_history")) + QStringLiteral(
        "CREATE TABLE IF NOT EXISTS events_and_failures ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "event_description TEXT NOT NULL, "
        "alert_description TEXT NOT NULL, "
        "is_failure BOOLEAN NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS autonomy_tests ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "duration TEXT NOT NULL, "
        "test_performed TEXT NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS scheduled_tasks ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "date_time DATETIME NOT NULL UNIQUE, "
        "events TEXT NOT NULL, "
        "frequency TEXT NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS email_server_settings ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "email_server TEXT NOT NULL, "
        "port TEXT NOT NULL, "
        "user_smtp TEXT NOT NULL, "
        "password_smtp TEXT NOT NULL, "
        "recipient_email TEXT NOT NULL, "
        "isSSL BOOLEAN NOT NULL, "
        "isEmail BOOLEAN NOT NULL, "
        "isPopup BOOLEAN NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS email_messages ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "event TEXT NOT NULL, "
        "description TEXT NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS snmp_configuration ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ip_address TEXT NOT NULL, "
        "snmp_port TEXT NOT NULL, "
        "snmp_trap_port TEXT NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n");
    return script;
}

const QString &SqliteSchema::createIndexes()
{
    static const QString script =
        QStringLiteral("CREATE INDEX IF NOT EXISTS status_history_created_at ON status_history (created_at);\n")
        + createEventIndexes();
    return script;
}

const QString &SqliteSchema::createEventIndexes()
{
    static const QString script = QStringLiteral(
        "CREATE INDEX IF NOT EXISTS events_and_failures_created_at ON events_and_failures (created_at);\n"
        "CREATE INDEX IF NOT EXISTS autonomy_tests_created_at ON autonomy_tests (created_at);\n");
    return script;
}

namespace {

// The day of a row: the date part of its time text ('' for a time that is
// not a text: such a value sorts before every text, as that day does).
QString dayOfRow(const char *row)
{
    // `row` is the qualifier with its dot, "NEW." or "OLD." in a trigger, or empty in a plain
    // select. "2025-02-28 08:00:00" gives "2025-02-28".
    return QStringLiteral("(CASE WHEN typeof(%1created_at) = 'text' THEN substr(%1created_at, 1, 10) ELSE '' END)")
        .arg(QLatin1String(row));
}

QString counted(const QString &counts, const char *row)
{
    // The first row of a day and grade inserts a count of 1; later ones hit the primary key (day,
    // grade) and add 1 instead.
    return QStringLiteral("INSERT INTO %1 (day, grade, rows) VALUES (%2, %3, 1) "
                          "ON CONFLICT (day, grade) DO UPDATE SET rows = rows + 1;")
        .arg(counts, dayOfRow(row), StatusGrade::code(QLatin1String(row)));
}

QString uncounted(const QString &counts, const char *row)
{
    // A count that falls to 0 stays as a row, so a reader of the table can meet zeros.
    return QStringLiteral("UPDATE %1 SET rows = rows - 1 WHERE day = %2 AND grade = %3;")
        .arg(counts, dayOfRow(row), StatusGrade::code(QLatin1String(row)));
}

QString uncountedTrigger(const QString &table)
{
    // Also used by clearStatusHistory to put back the trigger it drops, so both places create the
    // same one.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_uncounted AFTER DELETE ON %1 BEGIN ").arg(table)
           + uncounted(SqliteSchema::gradeCountsOf(table), "OLD.") + QStringLiteral(" END;\n");
}

} // namespace

QString SqliteSchema::gradeCountsOf(const QString &table)
{
    return table + QStringLiteral("_grade_counts");
}

QString SqliteSchema::createGradeCountTriggers(const QString &table)
{
    const QString counts = gradeCountsOf(table);
    // An update takes the old row out and counts the new one, so a reading whose time or values
    // change moves to its new day and grade; if neither changes, the two steps cancel out.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_counted AFTER INSERT ON %1 BEGIN ").arg(table)
           + counted(counts, "NEW.") + QStringLiteral(" END;\n") + uncountedTrigger(table)
           + QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_recounted AFTER UPDATE ON %1 BEGIN ").arg(table)
           + uncounted(counts, "OLD.") + QLatin1Char(' ') + counted(counts, "NEW.") + QStringLiteral(" END;\n");
}

QString SqliteSchema::createGradeIndex(const QString &table)
{
    // SQLite uses an index on an expression only where a query writes that same expression, so a
    // filter has to take its text from StatusGrade::code() too.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1_grade ON %1 ((").arg(table) + StatusGrade::code()
           + QStringLiteral("), created_at);\n");
}

QString SqliteSchema::createGradeCountsTable(const QString &table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (day TEXT NOT NULL, grade INTEGER NOT NULL, "
                          "rows INTEGER NOT NULL, PRIMARY KEY (day, grade)) WITHOUT ROWID;\n")
        .arg(gradeCountsOf(table));
}

const QString &SqliteSchema::createGradeCounts()
{
    static const QString table = QStringLiteral("status_history");
    // The order matters: emptying the counts first keeps the INSERT from colliding with the
    // primary key when the script runs again, and the fill needs the table made before it. GROUP
    // BY 1, 2 means the day and the code, the first two selected columns. Three readings of one
    // day with code 0 become one row with rows = 3.
    static const QString script = createGradeIndex(table) + createGradeCountsTable(table)
                                  + QStringLiteral("DELETE FROM status_history_grade_counts;\n"
                                                   "INSERT INTO status_history_grade_counts (day, grade, rows) SELECT ")
                                  + dayOfRow("") + QStringLiteral(", ") + StatusGrade::code()
                                  + QStringLiteral(", COUNT(*) FROM status_history GROUP BY 1, 2;\n")
                                  + createGradeCountTriggers(table);
    return script;
}

const QStringList &SqliteSchema::sortedColumns()
{
    static const QStringList columns = {QStringLiteral("input_voltage"), QStringLiteral("output_voltage"),
                                        QStringLiteral("frequency"),     QStringLiteral("temperature"),
                                        QStringLiteral("power"),         QStringLiteral("battery_charge")};
    return columns;
}

QString SqliteSchema::sortIndexOf(const QString &column)
{
    // Has to match the name that createSortIndexesOn builds for status_history, such as
    // status_history_sort_power.
    return QStringLiteral("status_history_sort_") + column;
}

QString SqliteSchema::sortCode(const QString &row)
{
    return QStringLiteral("0 + (") + StatusGrade::code(row) + QLatin1Char(')');
}

QString SqliteSchema::sortTime(const QString &row)
{
    // SQLite takes the text as UTC although created_at defaults to local time, so the number
    // serves for ordering, not as the true instant. COALESCE turns the NULL of an unreadable time
    // into 0.
    return QStringLiteral("COALESCE(unixepoch(") + row + QStringLiteral("created_at), 0)");
}

QString SqliteSchema::createSortIndexesOn(const QString &table)
{
    // The grade code first: a state filter reads each code it allows in the
    // column's order; the time last, so equal values keep their time order.
    QString text;
    for (const QString &column : sortedColumns())
        text += QStringLiteral("CREATE INDEX IF NOT EXISTS %1_sort_%2 ON %1 ((%3), %2, %4);\n")
                    .arg(table, column, sortCode(), sortTime());
    return text;
}

const QString &SqliteSchema::createSortIndexes()
{
    static const QString script = createSortIndexesOn(QStringLiteral("status_history"));
    return script;
}

QString SqliteSchema::createStatusHistoryIndexes(const QString &table)
{
    // For the name status_history these are the same index names that createIndexes,
    // createGradeCounts and createSortIndexes use.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1_created_at ON %1 (created_at);\n").arg(table)
           + createGradeIndex(table) + createSortIndexesOn(table);
}

// The day has to be copied before the last update wipes the milliseconds that hold it. In
// "2025-02-28 08:00:00.030", characters 21 to 23 give 30, 9 to 10 give 28, and the next day is the
// 1st, so month_day becomes 30 and date_time "2025-02-28 08:00:00.000". Unmarked rows keep NULL.
// OR IGNORE passes over a row whose new text would break UNIQUE instead of failing the script.
const QString &SqliteSchema::addTaskMonthDay()
{
    // A marked row: a monthly task on a month's last day at second 0, its
    // milliseconds the day (28 to 30) it stands for, not before that last
    // day ("2025-02-28 08:00:00.030" is a task on the 30th).
    static const QString script = QStringLiteral(
        "ALTER TABLE scheduled_tasks ADD COLUMN month_day INTEGER;\n"
        "UPDATE scheduled_tasks SET month_day = CAST(substr(date_time, 21, 3) AS INTEGER) "
        "WHERE frequency = 'Mensalmente' "
        "AND date_time GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:00.0[23][0-9]' "
        "AND CAST(substr(date_time, 21, 3) AS INTEGER) BETWEEN 28 AND 30 "
        "AND CAST(substr(date_time, 21, 3) AS INTEGER) >= CAST(substr(date_time, 9, 2) AS INTEGER) "
        "AND strftime('%d', substr(date_time, 1, 10), '+1 day') = '01';\n"
        "UPDATE OR IGNORE scheduled_tasks SET date_time = substr(date_time, 1, 17) || '00.000' "
        "WHERE date_time GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:*' "
        "AND date_time <> substr(date_time, 1, 17) || '00.000';\n");
    return script;
}

int SqliteSchema::clearStatusHistory(SqlExecutor &executor)
{
    // Before version 2 there are no counts and no trigger to work around.
    if (executor.schemaVersion() < gradeCountsVersion)
        return executor.remove(QStringLiteral("status_history"));
    // A delete trigger rules out SQLite's quick emptying of a whole table, so it goes first. Until
    // it is back, deletes go uncounted, which is why one transaction has to span all the steps.
    executor.execute(QStringLiteral("DROP TRIGGER IF EXISTS status_history_uncounted"));
    const int deleted = executor.remove(QStringLiteral("status_history"));
    // With the readings gone the counts are cleared together instead of one by one, and the
    // trigger returns for later deletes.
    executor.execute(QStringLiteral("DELETE FROM status_history_grade_counts;\n")
                     + uncountedTrigger(QStringLiteral("status_history")));
    return deleted;
}
