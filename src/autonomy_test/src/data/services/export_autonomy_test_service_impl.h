#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "autonomy_test/src/data/services/export_autonomy_test_service.h"

// Every test the filters select, newest first (created_at, then id), read 25
// at a time while the export service writes them, under the headers "Data &
// Hora", "Tempo de autonomia" and "Teste realizado". No matching row fails
// with NoDataToExportError.
class ExportAutonomyTestServiceImpl : public ExportAutonomyTestService
{
public:
    ExportAutonomyTestServiceImpl(SQLiteService &sqlite, ExportDataService &exportData)
        : m_sqlite(sqlite), m_exportData(exportData)
    {
    }

    QCoro::Task<void> call(ExportType type, QList<FilterQuery> filters) override;

private:
    SQLiteService &m_sqlite;
    ExportDataService &m_exportData;
};
