/*
 * Loads one page of tests by turning the filters into a condition and leaving paging, counting and
 * ordering to the shared table query.
 */
#include "autonomy_test/src/data/services/load_autonomy_test_service_impl.h"

#include "autonomy_test/src/data/utils/autonomy_test_query_builder.h"

QCoro::Task<ListResponseModel<AutonomyTestModel>> LoadAutonomyTestServiceImpl::load(QList<FilterQuery> filters,
                                                                                   TablePageRequest request)
{
    // Built before the database is opened, so a filter on an unknown column throws without opening
    // it.
    const SqlCondition condition = filters.isEmpty() ? SqlCondition{} : AutonomyTestQueryBuilder::buildQuery(filters);
    auto opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto loading = AutonomyTestQueryBuilder::table().load<AutonomyTestModel>(
        *database, condition, std::move(request), [](const SqlRow &row) { return AutonomyTestModel::fromSQLite(row); });
    co_return co_await loading;
}
