#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"

#include "app/core/data/services/export_data/history_table_exports.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/status_model.h"

QCoro::Task<ExportOutcome> ExportStatusHistoryServiceImpl::call(ExportType type, QList<FilterQuery> filters,
                                                       std::optional<QString> path)
{
    TableExport table{ExportingTable::statusHistory, ExportColumn::fromColumnMap(StatusModel::columns()), {}};
    try {
        // The export reads every matching row, page after page in time
        // order: testing each row as it passes costs one read of the range,
        // where the grade index would be searched once per grade code for
        // every page.
        table = HistoryTableExports::statusHistory(
            m_sqlite, StatusHistoryQueryBuilder::buildQuery(filters, StatusHistoryQueryBuilder::GradeLookup::scan));
    } catch (...) {
        // A filter on a column the table does not have.
        table.rows = failingExportRows(std::current_exception());
    }
    QCoro::Task<ExportOutcome> exporting =
        m_exportData.call(std::move(table.columns), table.table, std::move(table.rows), type, std::move(path));
    co_return co_await exporting;
}
