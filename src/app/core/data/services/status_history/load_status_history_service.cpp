#include "app/core/data/services/status_history/load_status_history_service.h"

#include "app/core/data/utils/status_history_query_builder.h"

QCoro::Task<ListResponseModel<StatusModel>> LoadStatusHistoryService::call(QList<FilterQuery> filters, int rowsPerPage,
                                                                         int page, bool isAsc,
                                                                         std::optional<QString> orderBy)
{
    const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(filters);
    auto database = co_await m_sqlite.openDatabase();
    auto loading = StatusHistoryQueryBuilder::table().load<StatusModel>(
        *database, condition, orderBy, isAsc, rowsPerPage, page,
        [](const SqlRow &row) { return StatusModel::fromSQLite(row); });
    co_return co_await loading;
}
