#pragma once

#include "app/core/data/services/export_data/export_rows.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/exporting_table.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/export_column.h"

#include <QList>

// What ExportDataService needs to write one table.
struct TableExport {
    ExportingTable table;
    QList<ExportColumn> columns;
    ExportCellRows rows;
};

// The exports of the four history tables: their columns and every row that
// a condition selects, newest first, 25 rows a batch, as cell texts
// (TablePageReader::readCells). Each
// condition comes from the table's own query builder (StatusHistoryQueryBuilder,
// LoadScheduledTasksService::buildQuery, or the list screen's for the two
// event tables). `sqlite` must outlive the rows.
struct HistoryTableExports {
    static TableExport statusHistory(SQLiteService &sqlite, SqlCondition condition);
    static TableExport eventsAndFailures(SQLiteService &sqlite, SqlCondition condition);
    static TableExport autonomyTests(SQLiteService &sqlite, SqlCondition condition);
    static TableExport scheduledTasks(SQLiteService &sqlite, SqlCondition condition);
};
