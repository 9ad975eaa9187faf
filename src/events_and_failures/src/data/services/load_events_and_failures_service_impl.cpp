/*
 * Turns the filters into a condition, opens the database and loads one page through the shared
 * table query.
 */
#include "events_and_failures/src/data/services/load_events_and_failures_service_impl.h"

#include "events_and_failures/src/data/utils/events_and_failures_query_builder.h"

QCoro::Task<ListResponseModel<EventsAndFailuresModel>>
LoadEventsAndFailuresServiceImpl::load(QList<FilterQuery> filters, TablePageRequest request)
{
    // Built first, so an unknown filter column throws before the database is opened.
    const SqlCondition condition = EventsAndFailuresQueryBuilder::build(filters);
    auto opening = m_sqlite.openDatabase();
    // Held across the second await, because load() receives the database by reference.
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto loading = EventsAndFailuresQueryBuilder::table().load<EventsAndFailuresModel>(
        *database, condition, std::move(request), [](const SqlRow &row) { return EventsAndFailuresModel::fromSQLite(row); });
    co_return co_await loading;
}
