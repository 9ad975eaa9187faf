#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/events_and_failures_model.h"

#include <QCoroTask>

// Stores one events_and_failures row; the result carries the new id and the
// current local time. Database errors reach the caller.
class AddEventsAndFailuresToDatabaseService
{
public:
    explicit AddEventsAndFailuresToDatabaseService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<EventsAndFailuresModel> call(EventsAndFailuresModel row);

private:
    SQLiteService &m_sqlite;
};
