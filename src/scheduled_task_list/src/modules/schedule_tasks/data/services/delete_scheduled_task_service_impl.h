/*
 * Deletes task rows through a borrowed SQLiteService, which must outlive this object and any call
 * still in progress.
 */
#pragma once

#include "scheduled_task_list/src/modules/schedule_tasks/interactor/services/delete_scheduled_task_service.h"

class SQLiteService;

class DeleteScheduledTaskServiceImpl final : public DeleteScheduledTaskService
{
public:
    explicit DeleteScheduledTaskServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<bool> call(int id) override;

private:
    SQLiteService &m_sqlite;
};
