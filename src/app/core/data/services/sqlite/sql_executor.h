#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <unordered_map>

namespace SQLite {
class Database;
class Statement;
}

class SqlRowView;

// One result row: column name to value (qint64, double, QString, QByteArray,
// or a null QVariant).
using SqlRow = QVariantMap;

// The statements of the database layer, run synchronously on the database
// worker; every value is bound. Bound QVariants go in as integers, reals,
// texts or NULL; a QDateTime goes in as its date_time text. Failures throw
// SQLite::Exception.
class SqlExecutor
{
public:
    explicit SqlExecutor(SQLite::Database &database, int schemaVersion = 0);
    ~SqlExecutor();
    SqlExecutor(const SqlExecutor &) = delete;
    SqlExecutor &operator=(const SqlExecutor &) = delete;

    // The layout the open file has (SqliteSchema::version once it is ours and
    // up to date; an older one when an upgrade failed, a newer one read-only).
    int schemaVersion() const { return m_schemaVersion; }
    // Told by the upgrade once a step has brought the file to `version`.
    void setSchemaVersion(int version) { m_schemaVersion = version; }

    QList<SqlRow> query(const QString &sql, const QVariantList &args = {});
    // Steps the statement and hands every row to `onRow` as it comes, read
    // in place (no row is copied).
    void forEachRow(const QString &sql, const QVariantList &args, const std::function<void(const SqlRowView &)> &onRow);
    // The id of the new row.
    qint64 insert(const QString &sql, const QVariantList &args = {});
    // The number of changed rows.
    int update(const QString &sql, const QVariantList &args = {});
    // Deletes the rows of `table` matching `where` (all rows when empty);
    // the number of deleted rows. `table` and `where` are program text.
    int remove(const QString &table, const QString &where = {}, const QVariantList &args = {});
    // Runs a script of statements without results.
    void execute(const QString &script);

    void begin();
    void commit();
    void rollback();

private:
    // The statement of `sql` as insert() and update() last ran it, reset and
    // without values. Kept prepared while the connection lives: compiling a
    // status_history insert (its eight indexes and its counting trigger)
    // costs 220 of the 234 us of processor time it takes, run once a second
    // with its retention delete (the sqlite3 shell, 5,000 inserts each
    // prepared against one statement for all).
    SQLite::Statement &prepared(const QString &sql);

    SQLite::Database &m_database;
    int m_schemaVersion;
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> m_prepared;
};

// Rolls back unless committed.
class SqlTransactionGuard
{
public:
    explicit SqlTransactionGuard(SqlExecutor &executor) : m_executor(executor) { m_executor.begin(); }
    ~SqlTransactionGuard();
    SqlTransactionGuard(const SqlTransactionGuard &) = delete;
    SqlTransactionGuard &operator=(const SqlTransactionGuard &) = delete;

    void commit();

private:
    SqlExecutor &m_executor;
    bool m_done = false;
};
