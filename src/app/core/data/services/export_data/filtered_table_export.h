#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/history_table_exports.h"

#include <functional>
#include <optional>

// The export of a list screen: the rows its filters select, newest first,
// read page after page (TablePageReader) while the export service writes
// them. `build` makes the table's export from the filters; when it throws
// (a filter the table cannot query) the export fails like any other, on the
// service's failure report.
struct FilteredTableExport {
    static QCoro::Task<void> run(ExportDataService &service, ExportingTable table,
                                 std::function<TableExport()> build, ExportType type,
                                 std::optional<QString> path = std::nullopt);
};
