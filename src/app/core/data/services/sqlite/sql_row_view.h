#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QByteArrayView>

struct sqlite3_stmt;

// The current row of a statement being stepped, read in place: nothing is
// copied until asked for. Valid only inside SqlExecutor::forEachRow's
// callback.
class SqlRowView
{
public:
    enum class Type { integer, real, text, blob, null };

    explicit SqlRowView(sqlite3_stmt *statement);

    int columnCount() const { return m_columnCount; }
    // The index of a result column by name, or -1.
    int indexOf(const char *name) const;

    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The text as stored (UTF-8).
    QByteArrayView text(int column) const;

    // The whole row as SqlExecutor::query gives it.
    SqlRow toRow() const;

private:
    sqlite3_stmt *m_statement;
    int m_columnCount;
};
