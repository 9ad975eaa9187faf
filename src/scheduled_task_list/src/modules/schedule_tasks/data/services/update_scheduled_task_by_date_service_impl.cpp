/*
 * Replaces the task that holds a given date by overwriting its row, so the row keeps its id and no
 * delete is needed. The incoming task's own id is not used: the result is that task with the id of
 * the row found. An empty result stands for no row at that date, an update that did not change
 * exactly one row, or a std::exception.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/data/services/update_scheduled_task_by_date_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/sql_connection.h"

#include <QDateTime>

QCoro::Task<std::optional<TaskModel>> UpdateScheduledTaskByDateServiceImpl::call(TaskModel task,
                                                                                 std::optional<int> minutes)
{
    try {
        // The minutes argument wins over the task's own: 10 passed with 5 in the task stores 10,
        // and the task's value serves only if none is passed.
        const QString events = task.event.storedText(minutes ? minutes : task.minutes);
        const QDateTime date = task.date.value_or(QDateTime::currentDateTime());
        const ScheduleFrequency frequency = task.frequency;
        auto database = co_await m_sqlite.openDatabase();
        auto rewriting = database->transaction([date, events, frequency](SqlExecutor &sql) -> std::optional<int> {
            // Worked out inside the transaction because the stored form of the date depends on the
            // schema version, which the executor supplies. The lookup and the update then use the
            // same text.
            const ScheduledTaskDate stored = ScheduledTaskDate::of(date, frequency, sql.schemaVersion());
            const QList<SqlRow> rows =
                sql.query(QStringLiteral("SELECT id FROM scheduled_tasks WHERE date_time = ?"),
                          {SQLConnection::convertToSQLiteDateFormat(stored.dateText)});
            if (rows.isEmpty())
                return std::nullopt;
            const int id = int(rows.first().value(QStringLiteral("id")).toLongLong());
            const SqlStatement byId = ScheduledTaskListSqlUtils::update(id, stored, events, frequency.label());
            if (sql.update(byId.sql, byId.args) != 1)
                return std::nullopt;
            return id;
        });
        const std::optional<int> id = co_await rewriting;
        if (!id)
            co_return std::nullopt;
        co_return task.copyWith(std::nullopt, *id);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
