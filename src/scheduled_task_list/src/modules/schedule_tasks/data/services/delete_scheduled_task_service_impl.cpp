/*
 * Deletes one scheduled task row by its id, giving true if a row was removed and false if none
 * matched. Exceptions are not caught here and reach the awaiting caller.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/data/services/delete_scheduled_task_service_impl.h"

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"

QCoro::Task<bool> DeleteScheduledTaskServiceImpl::call(int id)
{
    const SqlStatement remove = ScheduledTaskListSqlUtils::remove({id});
    auto database = co_await m_sqlite.openDatabase();
    auto deleting = database->update(remove.sql, remove.args);
    const int deleted = co_await deleting;
    co_return deleted > 0;
}
