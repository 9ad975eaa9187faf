#pragma once

#include "app/core/data/services/export_data/export_rows.h"
#include "app/core/data/services/sqlite/sql_row_view.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"

#include <functional>

// Reads what one table exports: every row that a condition selects, newest
// first (the table's default order, then id), one page after the other, each
// page one batch. The export is capped at the highest id present when the
// reading starts, so rows stored meanwhile are neither repeated nor skipped
// nor added half-way.
class TablePageReader {
public:
    static constexpr int PageSize = 25;
    // Pages fetched by one database request: each request is a round trip
    // through the database worker, which costs more than the rows.
    static constexpr int PagesPerRead = 20;

    using MapRow = std::function<ExportRow(const SqlRow &)>;
    // Appends one row's cells (columnCount of them) and ends the row.
    using FormatRow = std::function<void(const SqlRowView &, ExportCells &)>;

    // `sqlite` and `table` must outlive the stream. The stream fails with
    // NoDataToExportError when no row matches, and with the database's error
    // when a page cannot be read.
    static ExportRows read(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition, MapRow mapRow,
                           int pageSize = PageSize, int pagesPerRead = PagesPerRead);

    // The same rows formatted on the database worker as SQLite steps them:
    // one ExportCells per database request, holding its pages as batches.
    // `formatRow` runs on that worker.
    static ExportCellRows readCells(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition,
                                    int columnCount, FormatRow formatRow, int pageSize = PageSize,
                                    int pagesPerRead = PagesPerRead);
};
