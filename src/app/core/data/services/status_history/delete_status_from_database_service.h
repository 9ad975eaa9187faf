#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"

// Registered with the core services; clearing the history is done by the
// history-management screen.
class DeleteStatusFromDatabaseService
{
public:
    explicit DeleteStatusFromDatabaseService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

private:
    [[maybe_unused]] SQLiteService &m_sqlite;
};
