#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_tasks_sql.h"
#include "app/core/data/utils/sql_value_text.h"

#include <stdexcept>

QCoro::Task<QList<TaskModel>> RestoreScheduledTasksServiceImpl::call(QList<TaskModel> tasks)
{
    QList<SqlStatement> inserts;
    for (const TaskModel &task : std::as_const(tasks)) {
        if (!task.date || task.frequency == ScheduleFrequency::immediately)
            throw std::invalid_argument("A restored task has a date and is not immediate");
        // The stored text of the action itself: a disabling beeper task
        // stays disabling, a minutes test keeps its minutes.
        inserts.append(ScheduledTasksSql::add(SqlValueText::dateTime(*task.date), task.event.storedText(task.minutes),
                                              task.frequency.label()));
    }
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    QCoro::Task<QList<qint64>> inserting = database->transaction([inserts](SqlExecutor &sql) {
        QList<qint64> ids;
        for (const SqlStatement &insert : inserts)
            ids.append(sql.insert(insert.sql, insert.args));
        return ids;
    });
    const QList<qint64> ids = co_await inserting;
    QList<TaskModel> restored;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        restored.append(tasks.at(i).copyWith(std::nullopt, int(ids.at(i))));
    co_return restored;
}
