/*
 * Pairs the columns of each history table with a stream of its selected rows, already formatted as
 * cells. Three tables share one template, which passes each row through its model, while the
 * status history has a formatter of its own. In both cases the page reader gets the query, the
 * condition, the column count and a function that appends one row to the cells.
 */
#include "app/core/data/services/export_data/history_table_exports.h"

#include "app/core/data/services/export_data/status_history_export_cells.h"
#include "app/core/data/services/export_data/table_page_reader.h"
#include "app/core/data/services/export_data/writers/export_cell_text.h"
#include "app/core/data/utils/history_table_queries.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/autonomy_test_model.h"
#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/scheduled_task_list_model.h"
#include "app/core/models/status_model.h"

namespace {

// The cells of one row of a small table through its model's export map.
template <typename Model>
TablePageReader::FormatRow throughModel()
{
    return [](const SqlRowView &row, ExportCells &cells) {
        // The row becomes a model and then a map by column key, so the export shows the values as
        // the model gives them, not as the database stores them.
        const QVariantMap values = Model::fromSQLite(row.toRow()).toMap();
        // Walking the columns rather than the map gives one cell per column in a fixed order. A
        // key missing from the map yields an empty cell, so the row is still full when endRow
        // counts it.
        for (const auto &column : Model::columns())
            cells.append(exportCellText(values.value(column.first)));
        cells.endRow();
    };
}

template <typename Model>
TableExport exportOf(ExportingTable table, SQLiteService &sqlite, const TableQuery &query, SqlCondition condition)
{
    QList<ExportColumn> columns = ExportColumn::fromColumnMap(Model::columns());
    // Taken before the columns are moved into the result: the braces are evaluated left to right,
    // so the size would be read too late in the reader's arguments.
    const int count = static_cast<int>(columns.size());
    return {table, std::move(columns),
            TablePageReader::readCells(sqlite, query, std::move(condition), count, throughModel<Model>())};
}

} // namespace

TableExport HistoryTableExports::statusHistory(SQLiteService &sqlite, SqlCondition condition)
{
    QList<ExportColumn> columns = ExportColumn::fromColumnMap(StatusModel::columns());
    const int count = static_cast<int>(columns.size());
    // One formatter for the whole read: it looks the columns up once. Only
    // the database worker uses it, one row after the other.
    auto cells = std::make_shared<StatusHistoryExportCells>();
    // The lambda holds the formatter by shared pointer, so it lives as long as the reader keeps
    // the function, well after this method has returned, and copies of the function share the
    // columns already looked up.
    return {ExportingTable::statusHistory, std::move(columns),
            TablePageReader::readCells(sqlite, StatusHistoryQueryBuilder::table(), std::move(condition), count,
                                       [cells](const SqlRowView &row, ExportCells &out) { cells->append(row, out); })};
}

TableExport HistoryTableExports::eventsAndFailures(SQLiteService &sqlite, SqlCondition condition)
{
    return exportOf<EventsAndFailuresModel>(ExportingTable::eventsAndFailures, sqlite,
                                            HistoryTableQueries::eventsAndFailures(), std::move(condition));
}

TableExport HistoryTableExports::autonomyTests(SQLiteService &sqlite, SqlCondition condition)
{
    return exportOf<AutonomyTestModel>(ExportingTable::autonomyTests, sqlite, HistoryTableQueries::autonomyTests(),
                                       std::move(condition));
}

TableExport HistoryTableExports::scheduledTasks(SQLiteService &sqlite, SqlCondition condition)
{
    return exportOf<ScheduledTaskListModel>(ExportingTable::scheduledTasks, sqlite,
                                            ScheduledTaskListSqlUtils::table(), std::move(condition));
}
