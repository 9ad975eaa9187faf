#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/models/task_model.h"

#include <QCoroTask>

#include <optional>

// Stores a new task row; the result is the task with the new id. A date
// already taken fails with UniqueConstraintException, other database failures
// with DatabaseException; a minutes test without minutes, or a task to run
// immediately, with std::invalid_argument.
class AddScheduledTaskService
{
public:
    explicit AddScheduledTaskService(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    // `minutes` (else the task's own) is the length of a minutes test. A task
    // without a date is stored for now.
    QCoro::Task<TaskModel> call(TaskModel task, std::optional<int> minutes = std::nullopt);

private:
    SQLiteService &m_sqlite;
};
