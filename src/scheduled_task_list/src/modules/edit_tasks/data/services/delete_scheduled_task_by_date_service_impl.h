/*
 * Declares the replacing save; the database service is held by plain reference and has to stay
 * alive until every call has finished.
 */
#pragma once

#include "scheduled_task_list/src/modules/edit_tasks/interactor/services/delete_scheduled_task_by_date_service.h"

class SQLiteService;

class DeleteScheduledTaskByDateServiceImpl final : public DeleteScheduledTaskByDateService
{
public:
    explicit DeleteScheduledTaskByDateServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<std::optional<QList<int>>> call(TaskModel task, std::optional<int> minutes) override;

private:
    SQLiteService &m_sqlite;
};
