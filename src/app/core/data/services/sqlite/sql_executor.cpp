/*
 * Runs SQL on one borrowed SQLite connection. Reads compile their statement for each call: query()
 * copies the rows out through the wrapper, while forEachRow() steps a raw handle and lends each
 * row to a callback. insert(), update() and remove() share the compiled statements that prepared()
 * keeps by their text, and ResetAfterRun readies those for the next run. SqlTransactionGuard pairs
 * begin() with either commit() or rollback().
 */
#include "app/core/data/services/sqlite/sql_executor.h"

#include "app/core/data/services/sqlite/sql_row_view.h"

#include "app/core/data/utils/sql_value_text.h"

#include <QDateTime>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

// The first value goes to parameter 1, since SQLite counts from 1. Parameters beyond the last
// value stay NULL in a fresh or cleared statement; a value too many makes SQLite report a range
// error, which is thrown.
void bindAll(SQLite::Statement &statement, const QVariantList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QVariant &value = args.at(i);
        const int index = i + 1;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            statement.bind(index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            statement.bind(index, static_cast<int64_t>(value.toLongLong()));
            break;
        case QMetaType::Double:
            statement.bind(index, value.toDouble());
            break;
        // Needs its own case: the default would store QVariant's text form of the date instead of
        // the one SqlValueText gives.
        case QMetaType::QDateTime:
            statement.bind(index, SqlValueText::dateTime(value.toDateTime()).toStdString());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
            break;
        }
        // A null QString is still a string by its type, so it arrives here and is stored as empty
        // text; NULL takes an invalid QVariant or a nullptr.
        default:
            statement.bind(index, value.toString().toStdString());
            break;
        }
    }
}

// Goes by the storage class of this very value, not by the column's declared type, so one column
// may give different QVariant types from row to row.
QVariant columnValue(const SQLite::Column &column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(column.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(column.getDouble());
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(column.getText(), column.getBytes()));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
    default:
        return QVariant();
    }
}

} // namespace

QList<SqlRow> SqlExecutor::query(const QString &sql, const QVariantList &args)
{
    SQLite::Statement statement(m_database, sql.toStdString());
    bindAll(statement, args);
    QList<SqlRow> rows;
    const int columns = statement.getColumnCount();
    while (statement.executeStep()) {
        SqlRow row;
        // Columns of the same name share one entry and the last one wins: "SELECT 1 AS a, 2 AS a"
        // gives a = 2.
        for (int i = 0; i < columns; ++i)
            row.insert(QString::fromUtf8(statement.getColumnName(i)), columnValue(statement.getColumn(i)));
        rows.append(std::move(row));
    }
    return rows;
}

void SqlExecutor::forEachRow(const QString &sql, const QVariantList &args,
                             const std::function<void(const SqlRowView &)> &onRow)
{
    // The C interface itself: the wrapper keeps its statement handle to
    // itself, and the rows are read in place through it.
    sqlite3 *handle = m_database.getHandle();
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = sql.toUtf8();
    const int prepared = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &raw, nullptr);
    // Owns the handle before anything can throw, so a failed bind or step, or an exception from
    // onRow, still finalizes it. After a failed prepare it is null, which sqlite3_finalize
    // accepts.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK)
        throw SQLite::Exception(handle, prepared);
    // The same mapping as bindAll(), which takes only the wrapper's statement; a type added to one
    // belongs in the other too.
    for (int i = 0; i < args.size(); ++i) {
        const QVariant &value = args.at(i);
        const int index = i + 1;
        int bound = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            bound = sqlite3_bind_null(raw, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            bound = sqlite3_bind_int64(raw, index, value.toLongLong());
            break;
        case QMetaType::Double:
            bound = sqlite3_bind_double(raw, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, because the bytes are gone before
            // the first step.
            bound = sqlite3_bind_blob(raw, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = (value.typeId() == QMetaType::QDateTime
                                         ? SqlValueText::dateTime(value.toDateTime())
                                         : value.toString())
                                        .toUtf8();
            bound = sqlite3_bind_text(raw, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (bound != SQLITE_OK)
            throw SQLite::Exception(handle, bound);
    }
    const SqlRowView row(raw);
    for (;;) {
        const int stepped = sqlite3_step(raw);
        if (stepped == SQLITE_DONE)
            return;
        // Rows handed out before the failure are not taken back, so what the callback has gathered
        // by then is incomplete.
        if (stepped != SQLITE_ROW)
            throw SQLite::Exception(handle, stepped);
        onRow(row);
    }
}

SqlExecutor::SqlExecutor(SQLite::Database &database, int schemaVersion)
    : m_database(database), m_schemaVersion(schemaVersion)
{
}

// Defined here because the header only declares SQLite::Statement, and destroying the kept ones
// needs the full type. They must be finalized before the connection closes, so the executor goes
// before its database.
SqlExecutor::~SqlExecutor() = default;

SQLite::Statement &SqlExecutor::prepared(const QString &sql)
{
    // Statements made of program text only; a caller that makes many
    // different ones starts the set afresh.
    constexpr std::size_t MostKept = 32;
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        // With 32 kept, a 33rd text drops them all and is then kept alone. References returned
        // earlier dangle from then on, so a caller uses its statement for one run and does not
        // hold on to it.
        if (m_prepared.size() >= MostKept)
            m_prepared.clear();
        found = m_prepared.emplace(sql, std::make_unique<SQLite::Statement>(m_database, sql.toStdString())).first;
    }
    return *found->second;
}

namespace {

// Leaves a kept statement reset, its values cleared, however its run ended:
// a statement stopped half-way would hold its read of the file.
class ResetAfterRun
{
public:
    explicit ResetAfterRun(SQLite::Statement &statement) : m_statement(statement) {}
    ~ResetAfterRun()
    {
        // tryReset() returns its error instead of throwing: SQLite repeats the failure of the last
        // step here, and exec() has already thrown it.
        m_statement.tryReset();
        try {
            // A reset leaves the bound values in place; uncleared, they would fill in for any
            // value a later run leaves out.
            m_statement.clearBindings();
        } catch (const SQLite::Exception &) {
            // Only the values' copies stay until the next run binds its own.
        }
    }
    ResetAfterRun(const ResetAfterRun &) = delete;
    ResetAfterRun &operator=(const ResetAfterRun &) = delete;

private:
    SQLite::Statement &m_statement;
};

} // namespace

qint64 SqlExecutor::insert(const QString &sql, const QVariantList &args)
{
    SQLite::Statement &statement = prepared(sql);
    // Stands before the binding, so that a failed bind is cleaned up as well.
    const ResetAfterRun reset(statement);
    bindAll(statement, args);
    statement.exec();
    // The last rowid of the connection, not of this statement: an INSERT OR IGNORE that adds
    // nothing gives the id of an earlier insert.
    return m_database.getLastInsertRowid();
}

int SqlExecutor::update(const QString &sql, const QVariantList &args)
{
    SQLite::Statement &statement = prepared(sql);
    const ResetAfterRun reset(statement);
    bindAll(statement, args);
    // Rows that matched count even if their values stayed the same; changes made by triggers do
    // not.
    return statement.exec();
}

int SqlExecutor::remove(const QString &table, const QString &where, const QVariantList &args)
{
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The finished text is the key in prepared(): remove("t", "id = ?", {7}) runs "DELETE FROM t
    // WHERE id = ?", and the next id reuses it. Values written into `where` would compile a new
    // statement each time.
    return update(sql, args);
}

void SqlExecutor::execute(const QString &script)
{
    // Statements run in order up to the first failure; those before it keep their effect unless a
    // transaction surrounds the call.
    m_database.exec(script.toStdString());
}

void SqlExecutor::begin()
{
    // Takes the write lock at once, so waiting for another writer happens here and not at the
    // first write inside the transaction. SQLite does not nest BEGIN: a second one throws.
    m_database.exec("BEGIN IMMEDIATE");
}

void SqlExecutor::commit()
{
    m_database.exec("COMMIT");
}

void SqlExecutor::rollback()
{
    m_database.exec("ROLLBACK");
}

SqlTransactionGuard::~SqlTransactionGuard()
{
    if (m_done)
        return;
    // A destructor must not throw, and ROLLBACK fails if SQLite has already rolled back by itself,
    // as it may on a full disk.
    try {
        m_executor.rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

void SqlTransactionGuard::commit()
{
    m_executor.commit();
    // Set only after COMMIT succeeded; if that throws, the destructor still rolls back.
    m_done = true;
}
