#pragma once

#include "app/core/models/task_model.h"

#include <QList>

#include <qcoro/qcorotask.h>

// Stores deleted tasks again, all or none.
class RestoreScheduledTasksService
{
public:
    virtual ~RestoreScheduledTasksService() = default;

    // Inserts a new row for each task in one transaction and gives the tasks
    // with their new ids, in order. Any failure (a date taken meanwhile by
    // another task) is thrown and stores nothing.
    virtual QCoro::Task<QList<TaskModel>> call(QList<TaskModel> tasks) = 0;
};
