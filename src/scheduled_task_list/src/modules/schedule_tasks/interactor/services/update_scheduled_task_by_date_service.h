#pragma once

#include "app/core/models/task_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

// Writes a task over the row that holds its date and time.
class UpdateScheduledTaskByDateService
{
public:
    virtual ~UpdateScheduledTaskByDateService() = default;

    // The task with the id of the row rewritten; none when no row holds that
    // minute or the database failed.
    virtual QCoro::Task<std::optional<TaskModel>> call(TaskModel task, std::optional<int> minutes) = 0;
};
