#pragma once

#include "app/core/models/task_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

// Runs the stored scheduled tasks: one cron job per task, registered under
// the task's id.
class ScheduleTasksService
{
public:
    virtual ~ScheduleTasksService() = default;

    // Registers the job of a stored task (with its id and date; never an
    // immediate one). `minutes` is the length of a minutes test.
    virtual void call(const TaskModel &task, std::optional<int> minutes) = 0;
    // Replaces the job registered under the task's id, if any, by one built
    // from the task; registers it when there is none.
    virtual void reschedule(const TaskModel &task, std::optional<int> minutes) = 0;
    // Cancels and forgets every job registered under `id`; nothing when none.
    virtual QCoro::Task<void> cancelTask(int id) = 0;
};
