/*
 * Writes a task's date, event text and frequency over its row, and judges success by the number of
 * rows changed. A task without an id, or whose event has no stored text, ends the call before the
 * database is opened.
 */
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"

#include "app/core/data/utils/scheduled_task_list_sql_utils.h"

QCoro::Task<std::optional<TaskModel>> UpdateScheduledTaskService::call(TaskModel task, std::optional<int> minutes)
{
    if (!task.id)
        co_return std::nullopt;
    QString events;
    try {
        events = task.event.storedText(minutes ? minutes : task.minutes);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    const QDateTime date = task.date.value_or(QDateTime::currentDateTime());
    const int id = *task.id;
    const ScheduleFrequency frequency = task.frequency;
    auto database = co_await m_sqlite.openDatabase();
    // The values are captured by copy, and the date is put in its stored form here because that
    // depends on the schema version the executor reports.
    auto updating = database->run([id, date, events, frequency](SqlExecutor &sql) {
        const SqlStatement update = ScheduledTaskListSqlUtils::update(
            id, ScheduledTaskDate::of(date, frequency, sql.schemaVersion()), events, frequency.label());
        return sql.update(update.sql, update.args);
    });
    const int changed = co_await updating;
    if (changed < 1)
        co_return std::nullopt;
    co_return task;
}
