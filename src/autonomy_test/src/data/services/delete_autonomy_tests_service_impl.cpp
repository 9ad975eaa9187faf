/*
 * Empties the autonomy_tests table with one unconditional remove: 3 deleted rows give true, an
 * already empty table gives false.
 */
#include "autonomy_test/src/data/services/delete_autonomy_tests_service_impl.h"

QCoro::Task<bool> DeleteAutonomyTestsServiceImpl::call()
{
    auto opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    auto deleting = database->remove(QStringLiteral("autonomy_tests"));
    const int deleted = co_await deleting;
    co_return deleted > 0;
}
