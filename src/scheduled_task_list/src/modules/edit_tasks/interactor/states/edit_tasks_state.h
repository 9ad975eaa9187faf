/*
 * Values that the edit screen's state holder emits and its page tells apart with dynamic_cast,
 * which works because the base class has a virtual function. The loading, loaded and load-error
 * states choose which pane is visible; the others open a dialog or a snackbar and leave the form
 * as it stands.
 */
#pragma once

#include "app/core/models/task_model.h"
#include "scheduled_task_list/src/models/task_values.h"

#include <QString>

// What the edit-task screen shows or raises.
class EditTasksState
{
public:
    virtual ~EditTasksState() = default;
};

namespace EditTasks {

// The task is being loaded (the initial state).
class LoadEditTasksState final : public EditTasksState
{
};

class SuccessLoadEditTasksState final : public EditTasksState
{
public:
    explicit SuccessLoadEditTasksState(TaskModel task) : task(std::move(task)) {}
    const TaskModel task;
};

// Loading failed; the message replaces the form.
class ErrorLoadEditTasksState final : public EditTasksState
{
public:
    explicit ErrorLoadEditTasksState(QString message) : message(std::move(message)) {}
    const QString message;
};

// Carries the values it was raised with, so accepting the warning updates the row with those and
// not with a later reading of the form.
class PreventScheduledTaskState final : public EditTasksState
{
public:
    explicit PreventScheduledTaskState(TaskValues values) : values(std::move(values)) {}
    const TaskValues values;
};

class BeepInfoState final : public EditTasksState
{
};

// Has no values: the page reads the form again when the user accepts the replacement.
class DuplicatedDateError final : public EditTasksState
{
};

class ErrorUpdateEditTasksState final : public EditTasksState
{
public:
    explicit ErrorUpdateEditTasksState(QString message) : message(std::move(message)) {}
    const QString message;
};

class SuccessUpdateTaskState final : public EditTasksState
{
};

class PresentInfosState final : public EditTasksState
{
};

} // namespace EditTasks
