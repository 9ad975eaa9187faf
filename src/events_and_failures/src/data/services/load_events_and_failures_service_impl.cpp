#include "events_and_failures/src/data/services/load_events_and_failures_service_impl.h"

#include "events_and_failures/src/data/utils/events_and_failures_query_builder.h"

QCoro::Task<ListResponseModel<EventsAndFailuresModel>>
LoadEventsAndFailuresServiceImpl::load(QList<FilterQuery> filters, int rowsPerPage, int page, bool isAsc,
                                       QString orderBy, std::optional<int> knownCount)
{
    (void)knownCount; // every load counts again for now
    const SqlCondition condition = EventsAndFailuresQueryBuilder::build(filters);
    auto opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto loading = EventsAndFailuresQueryBuilder::table().load<EventsAndFailuresModel>(
        *database, condition, orderBy, isAsc, rowsPerPage, page,
        [](const SqlRow &row) { return EventsAndFailuresModel::fromSQLite(row); });
    co_return co_await loading;
}
