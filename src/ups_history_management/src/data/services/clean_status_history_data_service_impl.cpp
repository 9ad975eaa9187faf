/*
 * Clears the stored status history inside one database transaction. The result is true only for a
 * count above 0, so an empty history and a failure both give false.
 */
#include "ups_history_management/src/data/services/clean_status_history_data_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sqlite_schema.h"

QCoro::Task<bool> CleanStatusHistoryDataServiceImpl::call()
{
    // This copy keeps the service alive while the coroutine is suspended.
    auto sqlite = m_sqlite;
    try {
        auto opening = sqlite->openDatabase();
        const std::shared_ptr<SqliteDatabase> database = co_await opening;
        auto deleting = database->transaction([](SqlExecutor &executor) { return SqliteSchema::clearStatusHistory(executor); });
        const int deleted = co_await deleting;
        co_return deleted > 0;
    } catch (...) {
        co_return false;
    }
}
