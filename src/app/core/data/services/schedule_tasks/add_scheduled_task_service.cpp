/*
 * Works out a task's event text and date first, then opens the database, inserts the row and
 * returns a copy of the task with the row's id.
 */
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"

#include "app/core/data/utils/scheduled_tasks_sql.h"

#include <stdexcept>

QCoro::Task<TaskModel> AddScheduledTaskService::call(TaskModel task, std::optional<int> minutes)
{
    if (task.frequency == ScheduleFrequency::immediately)
        throw std::invalid_argument("A task run immediately is not stored");
    // The argument wins over the task's own minutes: 5 passed with 10 in the task gives 5.
    const QString events = task.event.storedText(minutes ? minutes : task.minutes);
    const QDateTime date = task.date.value_or(QDateTime::currentDateTime());
    const ScheduleFrequency frequency = task.frequency;
    auto database = co_await m_sqlite.openDatabase();
    auto inserting = database->run([date, events, frequency](SqlExecutor &sql) {
        // The date's stored form depends on the schema version, which is read from the executor
        // here.
        const SqlStatement insert = ScheduledTasksSql::add(ScheduledTaskDate::of(date, frequency, sql.schemaVersion()),
                                                           events, frequency.label());
        return sql.insert(insert.sql, insert.args);
    });
    const qint64 id = co_await inserting;
    co_return task.copyWith(std::nullopt, static_cast<int>(id));
}
