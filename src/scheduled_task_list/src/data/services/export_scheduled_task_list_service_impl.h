#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "scheduled_task_list/src/data/services/export_scheduled_task_list_service.h"

// Every task the filters select, latest execution first, read 25 at a time
// while the export service writes them; the table's own sort is not used.
// No matching task fails with NoDataToExportError.
class ExportScheduledTaskListServiceImpl : public ExportScheduledTaskListService
{
public:
    ExportScheduledTaskListServiceImpl(SQLiteService &sqlite, ExportDataService &exportData)
        : m_sqlite(sqlite), m_exportData(exportData)
    {
    }

    QCoro::Task<void> call(ExportType type, QList<FilterQuery> filters) override;

private:
    SQLiteService &m_sqlite;
    ExportDataService &m_exportData;
};
