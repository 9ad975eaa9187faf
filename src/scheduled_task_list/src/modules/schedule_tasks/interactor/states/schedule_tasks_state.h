#pragma once

#include "scheduled_task_list/src/models/task_values.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/models/schedule_task_alerts.h"

#include <QString>

#include <optional>

// What the new-task screen shows or raises. Every outcome is a new state
// object, so an equal outcome that comes again is shown again.
class ScheduleTasksState
{
public:
    virtual ~ScheduleTasksState() = default;
};

// Nothing to show (the initial state).
class AddScheduleTasksState final : public ScheduleTasksState
{
};

// The warning before running or scheduling.
class PreventScheduledTaskState final : public ScheduleTasksState
{
public:
    explicit PreventScheduledTaskState(TaskValues values) : values(std::move(values)) {}
    const TaskValues values;
};

// An alert before, or instead of, an immediate action.
class PresentAlertState final : public ScheduleTasksState
{
public:
    PresentAlertState(ScheduleTaskAlerts alert, std::optional<ScheduleEvent> event) : alert(alert), event(event) {}
    const ScheduleTaskAlerts alert;
    const std::optional<ScheduleEvent> event; // none for the refusing alert
};

// The beeper-state warning before a beeper task is scheduled.
class BeepInfoState final : public ScheduleTasksState
{
};

// An immediate action was refused or could not start.
class ScheduleEventErrorState final : public ScheduleTasksState
{
public:
    explicit ScheduleEventErrorState(QString message) : message(std::move(message)) {}
    const QString message;
};

// An immediate action was started.
class RunningTaskState final : public ScheduleTasksState
{
};

// The running action was cancelled.
class CancelingTaskState final : public ScheduleTasksState
{
};

// A task was stored and its job registered.
class SuccessAddScheduleTasksState final : public ScheduleTasksState
{
};

// Storing or registering a task failed, or it was refused.
class ErrorAddScheduleTasksState final : public ScheduleTasksState
{
public:
    explicit ErrorAddScheduleTasksState(QString message) : message(std::move(message)) {}
    const QString message;
};

// Another task already holds the chosen minute.
class DuplicatedDateError final : public ScheduleTasksState
{
};

// The information popup.
class PresentInfosState final : public ScheduleTasksState
{
};
