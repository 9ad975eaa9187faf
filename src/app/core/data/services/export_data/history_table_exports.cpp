#include "app/core/data/services/export_data/history_table_exports.h"

#include "app/core/data/services/export_data/table_page_reader.h"
#include "app/core/data/utils/history_table_queries.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/autonomy_test_model.h"
#include "app/core/models/events_and_failures_model.h"
#include "app/core/models/scheduled_task_list_model.h"
#include "app/core/models/status_model.h"

TableExport HistoryTableExports::statusHistory(SQLiteService &sqlite, SqlCondition condition)
{
    return {ExportingTable::statusHistory, ExportColumn::fromColumnMap(StatusModel::columns()),
            TablePageReader::read(sqlite, StatusHistoryQueryBuilder::table(), std::move(condition),
                                  [](const SqlRow &row) { return StatusModel::fromSQLite(row).toMap(); })};
}

TableExport HistoryTableExports::eventsAndFailures(SQLiteService &sqlite, SqlCondition condition)
{
    return {ExportingTable::eventsAndFailures, ExportColumn::fromColumnMap(EventsAndFailuresModel::columns()),
            TablePageReader::read(sqlite, HistoryTableQueries::eventsAndFailures(), std::move(condition),
                                  [](const SqlRow &row) { return EventsAndFailuresModel::fromSQLite(row).toMap(); })};
}

TableExport HistoryTableExports::autonomyTests(SQLiteService &sqlite, SqlCondition condition)
{
    return {ExportingTable::autonomyTests, ExportColumn::fromColumnMap(AutonomyTestModel::columns()),
            TablePageReader::read(sqlite, HistoryTableQueries::autonomyTests(), std::move(condition),
                                  [](const SqlRow &row) { return AutonomyTestModel::fromSQLite(row).toMap(); })};
}

TableExport HistoryTableExports::scheduledTasks(SQLiteService &sqlite, SqlCondition condition)
{
    return {ExportingTable::scheduledTasks, ExportColumn::fromColumnMap(ScheduledTaskListModel::columns()),
            TablePageReader::read(sqlite, ScheduledTaskListSqlUtils::table(), std::move(condition),
                                  [](const SqlRow &row) { return ScheduledTaskListModel::fromSQLite(row).toMap(); })};
}
