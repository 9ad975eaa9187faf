#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"

// The status-history rows that the filters select, newest first, read from
// the database 25 at a time while the file is written.
class ExportStatusHistoryServiceImpl : public ExportStatusHistoryService {
public:
    ExportStatusHistoryServiceImpl(SQLiteService &sqlite, ExportDataService &exportData)
        : m_sqlite(sqlite), m_exportData(exportData)
    {
    }

    QCoro::Task<ExportOutcome> call(ExportType type, QList<FilterQuery> filters = {},
                           std::optional<QString> path = std::nullopt) override;

private:
    SQLiteService &m_sqlite;
    ExportDataService &m_exportData;
};
