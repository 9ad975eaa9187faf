#include "app/core/data/services/status_history/load_status_history_service.h"

#include "app/core/data/utils/status_history_count.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/data/utils/status_history_sorted_page.h"

#include <memory>

namespace {

// The most matching rows a page sorted on a reading column reads through the
// grade index (about a microsecond each, against a scan of every row).
constexpr qint64 SortedThroughIndex = 20000;

} // namespace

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
    TableLoadPlan how;
    const auto counting = std::make_shared<const StatusHistoryCount>(filters);
    how.count = [counting](SqlExecutor &executor) { return counting->run(executor); };
    if (request.orderBy.value_or(StatusHistoryQueryBuilder::table().defaultOrder()) != QLatin1String("created_at")
        && StatusHistoryQueryBuilder::gradeCodes(filters)) {
        // Sorted on another column, the grade index only pays while few rows
        // match: each is read through it and sorted. Past that, every row is
        // read in turn (the time index still bounds a time range).
        SqlCondition scanned = StatusHistoryQueryBuilder::buildQuery(filters, StatusHistoryQueryBuilder::GradeLookup::scan);
        how.pageCondition = [condition, scanned](qint64 total) { return total <= SortedThroughIndex ? condition : scanned; };
    }
    // Sorted on a reading column, through that column's sort index (a file
    // that has them).
    if (auto sorted = StatusHistorySortedPage::of(filters, request))
        how.readPage = [sorted = std::move(*sorted)](SqlExecutor &executor, qint64 total) {
            return sorted.read(executor, total);
        };
    auto database = co_await m_sqlite.openDatabase();
    auto loading = StatusHistoryQueryBuilder::table().load<StatusModel>(
        *database, condition, std::move(request), [](const SqlRow &row) { return StatusModel::fromSQLite(row); },
        std::move(how));
    co_return co_await loading;
}
