#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/task_model.h"

#include <QCoroTask>

#include <optional>

// Rewrites the row of a task by its id: date (now when absent), events and
// frequency. The result is the task when its row changed, none otherwise (no
// id, no such row, or a failure outside the database). Database failures,
// a date already taken included, are thrown.
class UpdateScheduledTaskService
{
public:
    explicit UpdateScheduledTaskService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    QCoro::Task<std::optional<TaskModel>> call(TaskModel task, std::optional<int> minutes = std::nullopt);

private:
    SQLiteService &m_sqlite;
};
