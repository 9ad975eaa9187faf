/*
 * Asks SQLite for a column's value at the moment of the call and holds only the handle and the
 * column count, so one view shows each new row after a step. type() gives the storage class, which
 * toRow() uses to pick the accessor for its copy. Columns count from 0.
 */
#include "app/core/data/services/sqlite/sql_row_view.h"

#include <sqlite3.h>

#include <cstring>

SqlRowView::SqlRowView(sqlite3_stmt *statement)
    : m_statement(statement), m_columnCount(sqlite3_column_count(statement))
{
}

int SqlRowView::indexOf(const char *name) const
{
    for (int i = 0; i < m_columnCount; ++i) {
        // Case matters, and the first of several equal names is found, whereas toRow() keeps the
        // last.
        if (std::strcmp(sqlite3_column_name(m_statement, i), name) == 0)
            return i;
    }
    return -1;
}

SqlRowView::Type SqlRowView::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Type::integer;
    case SQLITE_FLOAT:
        return Type::real;
    case SQLITE_TEXT:
        return Type::text;
    case SQLITE_BLOB:
        return Type::blob;
    default:
        return Type::null;
    }
}

// SQLite converts instead of failing: NULL reads as 0 and the text "12" as 12. Ask type() first
// where that matters.
qint64 SqlRowView::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

double SqlRowView::real(int column) const { return sqlite3_column_double(m_statement, column); }

QByteArrayView SqlRowView::text(int column) const
{
    // The text must be fetched before its length, since fetching may convert the value and change
    // its size. NULL gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

SqlRow SqlRowView::toRow() const
{
    SqlRow row;
    for (int i = 0; i < m_columnCount; ++i) {
        QVariant value;
        switch (type(i)) {
        case Type::integer:
            value = QVariant(integer(i));
            break;
        case Type::real:
            value = QVariant(real(i));
            break;
        case Type::text: {
            const QByteArrayView utf8 = text(i);
            value = QVariant(QString::fromUtf8(utf8.data(), utf8.size()));
            break;
        }
        case Type::blob: {
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_statement, i));
            value = QVariant(QByteArray(blob, sqlite3_column_bytes(m_statement, i)));
            break;
        }
        // The column still gets its entry, with an invalid QVariant.
        case Type::null:
            break;
        }
        row.insert(QString::fromUtf8(sqlite3_column_name(m_statement, i)), value);
    }
    return row;
}
