#pragma once

#include "app/core/models/task_model.h"
#include "scheduled_task_list/src/models/task_values.h"

#include <optional>

// What the new-task screen's state holder reacts to.
class ScheduleTasksEvent
{
public:
    virtual ~ScheduleTasksEvent() = default;
};

// An event that carries the form's values.
class ScheduleTasksValuesEvent : public ScheduleTasksEvent
{
public:
    explicit ScheduleTasksValuesEvent(TaskValues values) : values(std::move(values)) {}
    const TaskValues values;
};

// The main button was pressed.
class ScheduleTaskButtonPressedEvent final : public ScheduleTasksValuesEvent
{
public:
    using ScheduleTasksValuesEvent::ScheduleTasksValuesEvent;
};

// The warning before running or scheduling was accepted.
class ConfirmScheduleTaskEvent final : public ScheduleTasksValuesEvent
{
public:
    using ScheduleTasksValuesEvent::ScheduleTasksValuesEvent;
};

// The task is to be stored (after every warning).
class ScheduleTaskEvent final : public ScheduleTasksValuesEvent
{
public:
    using ScheduleTasksValuesEvent::ScheduleTasksValuesEvent;
};

// Stores the task and registers its job.
class AddScheduleTasksEvent final : public ScheduleTasksEvent
{
public:
    AddScheduleTasksEvent(TaskModel task, std::optional<int> minutes) : task(std::move(task)), minutes(minutes) {}
    const TaskModel task;
    const std::optional<int> minutes;
};

// Runs an action now (`cancel` cancels the running one).
class RunEvent final : public ScheduleTasksEvent
{
public:
    explicit RunEvent(ScheduleEvent event, std::optional<int> minutes = std::nullopt) : event(event), minutes(minutes)
    {
    }
    const ScheduleEvent event;
    const std::optional<int> minutes;
};

// The user chose to replace the task that holds the chosen minute.
class RescheduleTaskEvent final : public ScheduleTasksValuesEvent
{
public:
    using ScheduleTasksValuesEvent::ScheduleTasksValuesEvent;
};

// "Info" was pressed.
class ShowInfosEvent final : public ScheduleTasksEvent
{
};
