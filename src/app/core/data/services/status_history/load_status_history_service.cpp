#include "app/core/data/services/status_history/load_status_history_service.h"

#include "app/core/data/utils/status_history_query_builder.h"

QCoro::Task<ListResponseModel<StatusModel>> LoadStatusHistoryService::call(QList<FilterQuery> filters, int rowsPerPage,
                                                                         int page, bool isAsc,
                                                                         std::optional<QString> orderBy)
{
    TablePageRequest request;
    request.rowsPerPage = rowsPerPage;
    request.page = page;
    request.isAsc = isAsc;
    request.orderBy = std::move(orderBy);
    return call(std::move(filters), std::move(request));
}

QCoro::Task<ListResponseModel<StatusModel>> LoadStatusHistoryService::call(QList<FilterQuery> filters,
                                                                         TablePageRequest request)
{
    const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(filters);
    auto database = co_await m_sqlite.openDatabase();
    auto loading = StatusHistoryQueryBuilder::table().load<StatusModel>(
        *database, condition, std::move(request), [](const SqlRow &row) { return StatusModel::fromSQLite(row); });
    co_return co_await loading;
}
