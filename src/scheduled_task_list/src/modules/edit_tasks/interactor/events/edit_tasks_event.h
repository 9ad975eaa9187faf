#pragma once

#include "scheduled_task_list/src/models/task_values.h"

#include <QString>

#include <optional>

// What the edit-task screen's state holder reacts to. The names the new-task
// screen shares live in this namespace, so the two holders' classes stay
// apart.
class EditTasksEvent
{
public:
    virtual ~EditTasksEvent() = default;
};

namespace EditTasks {

// Load the row; none when the route's id is not a number.
class LoadEditTasksEvent final : public EditTasksEvent
{
public:
    explicit LoadEditTasksEvent(std::optional<int> id) : id(id) {}
    const std::optional<int> id;
};

class ScheduleTaskButtonPressedEvent final : public EditTasksEvent
{
public:
    explicit ScheduleTaskButtonPressedEvent(TaskValues values) : values(std::move(values)) {}
    const TaskValues values;
};

// Rewrite the row with these values and replace its job.
class UpdateEditTasksEvent final : public EditTasksEvent
{
public:
    UpdateEditTasksEvent(QString id, TaskValues values) : id(std::move(id)), values(std::move(values)) {}
    const QString id;
    const TaskValues values;
};

// As UpdateEditTasksEvent, replacing the task that holds the chosen minute.
class RescheduleTaskEvent final : public EditTasksEvent
{
public:
    RescheduleTaskEvent(QString id, TaskValues values) : id(std::move(id)), values(std::move(values)) {}
    const QString id;
    const TaskValues values;
};

class ShowInfosEvent final : public EditTasksEvent
{
};

} // namespace EditTasks
