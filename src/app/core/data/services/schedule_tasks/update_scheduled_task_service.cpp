#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"

#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/sql_value_text.h"

QCoro::Task<std::optional<TaskModel>> UpdateScheduledTaskService::call(TaskModel task, std::optional<int> minutes)
{
    if (!task.id)
        co_return std::nullopt;
    SqlStatement update;
    try {
        const QString events = task.event.storedText(minutes ? minutes : task.minutes);
        const QDateTime date = task.date.value_or(QDateTime::currentDateTime());
        update = ScheduledTaskListSqlUtils::update(*task.id, SqlValueText::dateTime(date), events,
                                                   task.frequency.label());
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    auto database = co_await m_sqlite.openDatabase();
    auto updating = database->update(update.sql, update.args);
    const int changed = co_await updating;
    if (changed < 1)
        co_return std::nullopt;
    co_return task;
}
