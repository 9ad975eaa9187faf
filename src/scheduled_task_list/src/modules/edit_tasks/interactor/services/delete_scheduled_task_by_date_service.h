#pragma once

#include "app/core/models/task_model.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// Replaces the task that holds an edited task's new minute.
class DeleteScheduledTaskByDateService
{
public:
    virtual ~DeleteScheduledTaskByDateService() = default;

    // In one transaction: deletes the other rows at the task's date and
    // rewrites the task's own row by its id, committing only when exactly
    // that row changed. The ids of the deleted rows; none when the task's row
    // is gone (nothing is changed then). Database failures are thrown, after
    // the rollback.
    virtual QCoro::Task<std::optional<QList<int>>> call(TaskModel task, std::optional<int> minutes) = 0;
};
