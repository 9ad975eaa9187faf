/*
 * Exports the filtered log by giving FilteredTableExport a function that creates the row source,
 * then waits for it to finish.
 */
#include "events_and_failures/src/data/services/export_events_and_failures_service_impl.h"

#include "app/core/data/services/export_data/filtered_table_export.h"
#include "events_and_failures/src/data/utils/events_and_failures_query_builder.h"

QCoro::Task<void> ExportEventsAndFailuresServiceImpl::call(ExportType type, QList<FilterQuery> filters)
{
    // The lambda holds this reference and its own copy of the filters, so it does not capture
    // this.
    SQLiteService &sqlite = m_sqlite;
    QCoro::Task<void> exporting = FilteredTableExport::run(
        m_exportData, ExportingTable::eventsAndFailures,
        [&sqlite, filters] {
            return HistoryTableExports::eventsAndFailures(sqlite, EventsAndFailuresQueryBuilder::build(filters));
        },
        type);
    co_await exporting;
}
