/*
 * Builds a table's export and hands it to the export service, with a stream that throws in place
 * of the rows when building fails.
 */
#include "app/core/data/services/export_data/filtered_table_export.h"

QCoro::Task<void> FilteredTableExport::run(ExportDataService &service, ExportingTable table,
                                           std::function<TableExport()> build, ExportType type,
                                           std::optional<QString> path)
{
    TableExport exported{table, {}, {}};
    try {
        exported = build();
    } catch (...) {
        // A build that threw assigned nothing, so the table is still the caller's and the columns
        // are empty.
        exported.rows = failingExportRows(std::current_exception());
    }
    QCoro::Task<ExportOutcome> exporting =
        service.call(std::move(exported.columns), exported.table, std::move(exported.rows), type, std::move(path));
    co_await exporting;
}
