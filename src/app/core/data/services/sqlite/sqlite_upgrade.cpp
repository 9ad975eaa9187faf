#include "app/core/data/services/sqlite/sqlite_upgrade.h"

#include "app/core/data/utils/sqlite_schema.h"

#include <QElapsedTimer>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

const QString Readings = QStringLiteral("status_history");
// The new readings' table while it is filled, and the old one once replaced.
const QString Rebuilt = QStringLiteral("status_history_next");
const QString Retired = QStringLiteral("status_history_retired");

// What one slice aims at, and the bounds of its rows.
constexpr std::chrono::milliseconds SliceTarget{40};
constexpr int FewestRows = 200;
constexpr int MostRows = 50000;

bool exists(SqlExecutor &executor, const QString &name)
{
    return !executor.query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = ?"), {name}).isEmpty();
}

QString columnList()
{
    return SqliteSchema::statusHistoryColumns().join(QStringLiteral(", "));
}

// Keeps the rows already copied as the old table's rows are: a deleted row
// goes from the copy too, an updated one is copied again when its id has
// been reached.
QString mirrorTriggers()
{
    const QString columns = columnList();
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %2_mirror_deleted AFTER DELETE ON %1 BEGIN "
                          "DELETE FROM %2 WHERE id = OLD.id; END;\n"
                          "CREATE TRIGGER IF NOT EXISTS %2_mirror_updated AFTER UPDATE ON %1 BEGIN "
                          "DELETE FROM %2 WHERE id = OLD.id; "
                          "INSERT INTO %2 (%3) SELECT %3 FROM %1 WHERE id = NEW.id "
                          "AND NEW.id <= (SELECT COALESCE(MAX(id), 0) FROM %2); END;\n")
        .arg(Readings, Rebuilt, columns);
}

QString droppedTriggers(const QString &table, const QStringList &suffixes)
{
    QString script;
    for (const QString &suffix : suffixes)
        script += QStringLiteral("DROP TRIGGER IF EXISTS %1_%2;\n").arg(table, suffix);
    return script;
}

// Renames the indexes of `table` named `from`... to `to`... Indexes cannot
// be renamed by a statement; the schema row of each is rewritten as SQLite
// describes for changes of the schema beyond ALTER TABLE, and the schema's
// version is raised so that every connection reads it again.
void renameIndexes(SqlExecutor &executor, const QString &table, const QString &from, const QString &to)
{
    const QList<SqlRow> indexes = executor.query(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        {table});
    for (const SqlRow &row : indexes) {
        const QString name = row.value(QStringLiteral("name")).toString();
        // (An index already renamed once, when `to` extends `from`, stays.)
        if (!name.startsWith(from) || (to.startsWith(from) && name.startsWith(to)))
            continue;
        const QString renamed = to + name.mid(from.size());
        if (exists(executor, renamed))
            throw SQLite::Exception("Something else in the database is named " + renamed.toStdString(), SQLITE_ERROR);
        const int changed = executor.update(
            QStringLiteral("UPDATE sqlite_schema SET name = ?1, sql = replace(sql, 'INDEX ' || name || ' ', "
                           "'INDEX ' || ?1 || ' ') WHERE type = 'index' AND name = ?2 "
                           "AND instr(sql, 'INDEX ' || name || ' ') > 0"),
            {renamed, name});
        if (changed != 1)
            throw SQLite::Exception("The index " + name.toStdString() + " is not written as expected", SQLITE_ERROR);
    }
}

void rewriteSchema(SqlExecutor &executor, const std::function<void()> &edit)
{
    const qint64 version = executor.query(QStringLiteral("PRAGMA schema_version")).first().first().toLongLong();
    executor.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        edit();
        executor.execute(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (...) {
        executor.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    executor.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
}

// Puts the filled copy in the old table's place, with the names, counts and
// triggers a new file has.
void replaceReadings(SqlExecutor &executor)
{
    const QStringList counting = {QStringLiteral("counted"), QStringLiteral("uncounted"), QStringLiteral("recounted")};
    executor.execute(
        droppedTriggers(Rebuilt, {QStringLiteral("mirror_deleted"), QStringLiteral("mirror_updated")})
        + droppedTriggers(Readings, counting) + droppedTriggers(Rebuilt, counting)
        + QStringLiteral("DROP TABLE IF EXISTS %1;\n"
                         "ALTER TABLE %2 RENAME TO %3;\n"
                         "ALTER TABLE %4 RENAME TO %2;\n"
                         "ALTER TABLE %5 RENAME TO %1;\n")
              .arg(SqliteSchema::gradeCountsOf(Readings), Readings, Retired, Rebuilt, SqliteSchema::gradeCountsOf(Rebuilt))
        + SqliteSchema::createGradeCountTriggers(Readings)
        // Ids stay never reused: the copy goes on from the old table's last.
        + QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT '%1', 0 "
                         "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = '%1');\n"
                         "UPDATE sqlite_sequence SET seq = MAX(seq, COALESCE((SELECT seq FROM sqlite_sequence "
                         "WHERE name = '%2'), 0)) WHERE name = '%1';\n")
              .arg(Readings, Retired));
    rewriteSchema(executor, [&] {
        renameIndexes(executor, Retired, Readings + QLatin1Char('_'), Retired + QLatin1Char('_'));
        renameIndexes(executor, Readings, Rebuilt + QLatin1Char('_'), Readings + QLatin1Char('_'));
    });
}

// To version 3, from 1 or 2: the readings' table rebuilt with the grade
// index and counts and the sort indexes.
bool rebuildReadings(SqlExecutor &executor, int &rows)
{
    if (!exists(executor, Rebuilt))
        executor.execute(SqliteSchema::createStatusHistory(Rebuilt) + SqliteSchema::createStatusHistoryIndexes(Rebuilt)
                         + SqliteSchema::createGradeCountsTable(Rebuilt)
                         + SqliteSchema::createGradeCountTriggers(Rebuilt) + mirrorTriggers());
    const int wanted = rows;
    const int copied = executor.update(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 "
                                                      "WHERE id > (SELECT COALESCE(MAX(id), 0) FROM %1) "
                                                      "ORDER BY id LIMIT ?")
                                           .arg(Rebuilt, Readings, columnList()),
                                       {wanted});
    rows -= copied;
    if (copied == wanted)
        return false;
    replaceReadings(executor);
    return true;
}

struct Step {
    // The version the file is at once the step is done.
    int version;
    // Does up to `rows` rows of the step's work; true when it is done.
    bool (*slice)(SqlExecutor &executor, int &rows);
};

// To version 4: the tasks' month_day, one statement over a small table.
bool addTaskMonthDay(SqlExecutor &executor, int &)
{
    executor.execute(SqliteSchema::addTaskMonthDay());
    return true;
}

const Step Steps[] = {
    {3, rebuildReadings},
    {4, addTaskMonthDay},
};

// Empties the replaced table a slice at a time; true once it is gone.
bool dropRetired(SqlExecutor &executor, int &rows)
{
    if (!exists(executor, Retired))
        return true;
    const int wanted = rows;
    const int deleted = executor.update(
        QStringLiteral("DELETE FROM %1 WHERE id IN (SELECT id FROM %1 ORDER BY id LIMIT ?)").arg(Retired), {wanted});
    rows -= deleted;
    if (deleted == wanted)
        return false;
    executor.execute(QStringLiteral("DROP TABLE %1").arg(Retired));
    return true;
}

} // namespace

bool SqliteUpgrade::pending(SqlExecutor &executor)
{
    return executor.schemaVersion() < SqliteSchema::version || exists(executor, Retired);
}

bool SqliteUpgrade::runSlice(SqlExecutor &executor)
{
    QElapsedTimer timer;
    timer.start();
    int rows = m_rows;
    int version = executor.schemaVersion();
    bool done = true;
    {
        SqlTransactionGuard guard(executor);
        for (const Step &step : Steps) {
            if (version >= step.version)
                continue;
            if (!step.slice(executor, rows)) {
                done = false;
                break;
            }
            version = step.version;
            executor.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        if (done)
            done = dropRetired(executor, rows);
        guard.commit();
    }
    executor.setSchemaVersion(version);

    const std::chrono::microseconds took{timer.nsecsElapsed() / 1000};
    m_longest = std::max(m_longest, took);
    const double share = double(std::chrono::microseconds(SliceTarget).count()) / double(std::max<qint64>(took.count(), 1));
    // A slice that did little work (a step's last) tells nothing of the rate.
    if (rows == 0)
        m_rows = std::clamp(int(m_rows * std::min(share, 2.0)), FewestRows, MostRows);
    return done;
}
