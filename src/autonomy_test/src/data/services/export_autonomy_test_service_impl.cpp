/*
 * Exports the filtered tests through the shared export helper, which receives a function that
 * builds the query instead of a finished one.
 */
#include "autonomy_test/src/data/services/export_autonomy_test_service_impl.h"

#include "app/core/data/services/export_data/filtered_table_export.h"
#include "autonomy_test/src/data/utils/autonomy_test_query_builder.h"

QCoro::Task<void> ExportAutonomyTestServiceImpl::call(ExportType type, QList<FilterQuery> filters)
{
    // The lambda captures the service and a copy of the filters, so it needs no `this`.
    SQLiteService &sqlite = m_sqlite;
    QCoro::Task<void> exporting = FilteredTableExport::run(
        m_exportData, ExportingTable::autonomyTests,
        [&sqlite, filters] { return HistoryTableExports::autonomyTests(sqlite, AutonomyTestQueryBuilder::buildQuery(filters)); },
        type);
    co_await exporting;
}
