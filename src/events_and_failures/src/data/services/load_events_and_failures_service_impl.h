#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "events_and_failures/src/data/services/load_events_and_failures_service.h"

// The page and the count of the filters, in one database request.
class LoadEventsAndFailuresServiceImpl : public LoadEventsAndFailuresService
{
public:
    explicit LoadEventsAndFailuresServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    using LoadEventsAndFailuresService::load;
    QCoro::Task<ListResponseModel<EventsAndFailuresModel>> load(QList<FilterQuery> filters,
                                                                TablePageRequest request) override;

private:
    SQLiteService &m_sqlite;
};
