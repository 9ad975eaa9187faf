#include "app/core/data/services/sqlite/sql_executor.h"

#include "app/core/data/utils/sql_value_text.h"

#include <QDateTime>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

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
        case QMetaType::QDateTime:
            statement.bind(index, SqlValueText::dateTime(value.toDateTime()).toStdString());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
            break;
        }
        default:
            statement.bind(index, value.toString().toStdString());
            break;
        }
    }
}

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
        for (int i = 0; i < columns; ++i)
            row.insert(QString::fromUtf8(statement.getColumnName(i)), columnValue(statement.getColumn(i)));
        rows.append(std::move(row));
    }
    return rows;
}

qint64 SqlExecutor::insert(const QString &sql, const QVariantList &args)
{
    SQLite::Statement statement(m_database, sql.toStdString());
    bindAll(statement, args);
    statement.exec();
    return m_database.getLastInsertRowid();
}

int SqlExecutor::update(const QString &sql, const QVariantList &args)
{
    SQLite::Statement statement(m_database, sql.toStdString());
    bindAll(statement, args);
    return statement.exec();
}

int SqlExecutor::remove(const QString &table, const QString &where, const QVariantList &args)
{
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return update(sql, args);
}

void SqlExecutor::execute(const QString &script)
{
    m_database.exec(script.toStdString());
}

void SqlExecutor::begin()
{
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
    try {
        m_executor.rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

void SqlTransactionGuard::commit()
{
    m_executor.commit();
    m_done = true;
}
