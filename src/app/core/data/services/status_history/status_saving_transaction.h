#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/status_model.h"

#include <QCoroTask>

#include <optional>

// Stores one reading and removes the rows at or before the retention cut-off
// in one transaction, so no reader ever sees one without the other.
class StatusSavingTransaction
{
public:
    explicit StatusSavingTransaction(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    // `cutoff` is a local time "yyyy-MM-dd HH:mm:ss"; none removes nothing.
    // The reading must carry its battery charge (std::invalid_argument
    // otherwise). Returns the reading with its new id.
    QCoro::Task<StatusModel> call(StatusModel reading, std::optional<QString> cutoff);

    SQLiteService &sqlite() const { return m_sqlite; }

private:
    SQLiteService &m_sqlite;
};
