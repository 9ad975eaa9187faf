#pragma once

#include "scheduled_task_list/src/modules/schedule_tasks/interactor/services/update_scheduled_task_by_date_service.h"

class SQLiteService;

// Finds the row at the task's minute and rewrites it by its id, both in one
// transaction, so the id returned is the row that was rewritten.
class UpdateScheduledTaskByDateServiceImpl final : public UpdateScheduledTaskByDateService
{
public:
    explicit UpdateScheduledTaskByDateServiceImpl(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<std::optional<TaskModel>> call(TaskModel task, std::optional<int> minutes) override;

private:
    SQLiteService &m_sqlite;
};
