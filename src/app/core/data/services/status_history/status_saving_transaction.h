#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/status_history/status_history_retention.h"
#include "app/core/models/status_model.h"

#include <QCoroTask>

#include <optional>

// Stores one reading, dated with the time it was taken, and then has the
// rows at or before the retention cut-off removed. The reading's insert is
// one request of the database worker on its own: it waits for no cut, and a
// cut of a long history goes on in slices between the readings (see
// StatusHistoryRetention).
class StatusSavingTransaction
{
public:
    explicit StatusSavingTransaction(SQLiteService &sqlite) : m_sqlite(sqlite), m_retention(sqlite) {}

    // `cutoff` is a local time "yyyy-MM-dd HH:mm:ss"; none removes nothing.
    // The reading must carry its battery charge (std::invalid_argument
    // otherwise); its `createdAt`, when given, is the row's time, the time
    // of the insert otherwise. Returns the reading with its new id once it
    // is stored; the cut runs on after that.
    QCoro::Task<StatusModel> call(StatusModel reading, std::optional<QString> cutoff);

    SQLiteService &sqlite() const { return m_sqlite; }
    StatusHistoryRetention &retention() { return m_retention; }

private:
    SQLiteService &m_sqlite;
    StatusHistoryRetention m_retention;
};
