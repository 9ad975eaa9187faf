/*
 * Deletes the rows first, then cancels the jobs one after another, and finally reads the remaining
 * tasks again. A deletion that throws ends the call before any job is touched.
 */
#include "scheduled_task_list/src/data/services/delete_scheduled_task_list_service_impl.h"

#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"

QCoro::Task<ListResponseModel<ScheduledTaskListModel>> DeleteScheduledTaskListServiceImpl::call(QList<int> ids)
{
    const SqlStatement remove = ScheduledTaskListSqlUtils::remove(ids);
    QCoro::Task<std::shared_ptr<SqliteDatabase>> opening = m_sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    QCoro::Task<int> deleting = database->update(remove.sql, remove.args);
    co_await deleting;
    for (const int id : std::as_const(ids)) {
        QCoro::Task<void> cancelling = m_tasks.cancelTask(id);
        co_await cancelling;
    }
    // Only the read is inside the try, so TasksDeletedButNotReloaded can tell the caller that the
    // deletion itself went through. It keeps the text of the original error.
    try {
        QCoro::Task<ListResponseModel<ScheduledTaskListModel>> loading = m_load.call();
        co_return co_await loading;
    } catch (const std::exception &error) {
        throw TasksDeletedButNotReloaded(error.what());
    }
}
