/*
 * Declares the database-backed restore; it keeps only a reference to the database service, which
 * must outlive it.
 */
#pragma once

#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service.h"

class SQLiteService;

class RestoreScheduledTasksServiceImpl : public RestoreScheduledTasksService
{
public:
    explicit RestoreScheduledTasksServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<QList<TaskModel>> call(QList<TaskModel> tasks) override;

private:
    SQLiteService &m_sqlite;
};
