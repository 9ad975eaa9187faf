/*
 * Estimates the history's size by counting the rows of status_history and multiplying by
 * bytesPerStoredReading, so 1,000 rows give 38,000 bytes.
 */
#include "ups_history_management/src/data/services/load_database_size_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "ups_history_management/src/interactor/models/storage_size.h"

QCoro::Task<qint64> LoadDatabaseSizeServiceImpl::call()
{
    auto sqlite = m_sqlite;
    try {
        auto opening = sqlite->openDatabase();
        const std::shared_ptr<SqliteDatabase> database = co_await opening;
        auto counting = database->query(QStringLiteral("SELECT COUNT(*) FROM status_history "));
        const QList<SqlRow> rows = co_await counting;
        if (rows.isEmpty() || rows.first().isEmpty())
            co_return 0;
        co_return rows.first().first().toLongLong() * bytesPerStoredReading;
    } catch (...) {
        // A failed open or query also ends as 0, so callers cannot tell it from an empty table.
        co_return 0;
    }
}
