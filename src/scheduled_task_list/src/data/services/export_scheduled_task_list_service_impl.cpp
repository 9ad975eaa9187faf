/*
 * Hands the export service a callback that builds the filtered query and its reader.
 */
#include "scheduled_task_list/src/data/services/export_scheduled_task_list_service_impl.h"

#include "app/core/data/services/export_data/filtered_table_export.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"

QCoro::Task<void> ExportScheduledTaskListServiceImpl::call(ExportType type, QList<FilterQuery> filters)
{
    // The callback captures the service itself and a copy of the filters, so it does not go
    // through this object.
    SQLiteService &sqlite = m_sqlite;
    QCoro::Task<void> exporting = FilteredTableExport::run(
        m_exportData, ExportingTable::scheduledTasks,
        [&sqlite, filters] {
            return HistoryTableExports::scheduledTasks(sqlite, LoadScheduledTasksService::buildQuery(filters));
        },
        type);
    co_await exporting;
}
