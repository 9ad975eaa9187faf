#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "events_and_failures/src/data/services/export_events_and_failures_service.h"

// Every row the filters select, newest first (created_at, then id), read 25
// at a time while the export service writes them; the table's own sort is
// not used. No matching row fails with NoDataToExportError.
class ExportEventsAndFailuresServiceImpl : public ExportEventsAndFailuresService
{
public:
    ExportEventsAndFailuresServiceImpl(SQLiteService &sqlite, ExportDataService &exportData)
        : m_sqlite(sqlite), m_exportData(exportData)
    {
    }

    QCoro::Task<void> call(ExportType type, QList<FilterQuery> filters) override;

private:
    SQLiteService &m_sqlite;
    ExportDataService &m_exportData;
};
