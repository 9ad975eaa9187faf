/*
 * Stores deleted tasks again as new rows and returns the same tasks with their new row ids. The
 * whole list is checked first, then inserted in one transaction, and ids are matched to tasks by
 * position.
 */
#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_tasks_sql.h"

#include <stdexcept>

QCoro::Task<QList<TaskModel>> RestoreScheduledTasksServiceImpl::call(QList<TaskModel> tasks)
{
    for (const TaskModel &task : std::as_const(tasks)) {
        if (!task.date || task.frequency == ScheduleFrequency::immediately)
            throw std::invalid_argument("A restored task has a date and is not immediate");
    }
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    // The lambda captures its own copy of the tasks, so the work does not depend on the caller's
    // list.
    QCoro::Task<QList<qint64>> inserting = database->transaction([tasks](SqlExecutor &sql) {
        QList<qint64> ids;
        for (const TaskModel &task : tasks) {
            // The stored text of the action itself: a disabling beeper task
            // stays disabling, a minutes test keeps its minutes.
            const SqlStatement insert =
                ScheduledTasksSql::add(ScheduledTaskDate::of(*task.date, task.frequency, sql.schemaVersion()),
                                       task.event.storedText(task.minutes), task.frequency.label());
            ids.append(sql.insert(insert.sql, insert.args));
        }
        return ids;
    });
    const QList<qint64> ids = co_await inserting;
    QList<TaskModel> restored;
    // Each insert appended one id in task order: with tasks A and B and ids 7 and 8, A returns as
    // 7 and B as 8.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        restored.append(tasks.at(i).copyWith(std::nullopt, int(ids.at(i))));
    co_return restored;
}
