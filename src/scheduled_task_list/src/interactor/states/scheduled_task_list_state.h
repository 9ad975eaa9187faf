#pragma once

#include "app/core/models/list_response_model.h"
#include "app/core/models/scheduled_task_list_model.h"
#include "app/core/models/task_model.h"
#include "scheduled_task_list/src/interactor/models/scheduled_tasks_filters.h"

#include <QList>
#include <QString>

#include <optional>

class ScheduledTaskListState
{
public:
    virtual ~ScheduledTaskListState() = default;
};

class LoadingScheduledTaskListState : public ScheduledTaskListState
{
};

// A page to show. `deletedTasks` is present only right after a deletion:
// the tasks the undo stores again.
class SuccessScheduledTaskListState : public ScheduledTaskListState
{
public:
    SuccessScheduledTaskListState(ListResponseModel<ScheduledTaskListModel> page, ScheduledTasksFilterMap filters,
                                  std::optional<QList<TaskModel>> deletedTasks = std::nullopt)
        : page(std::move(page)), filters(std::move(filters)), deletedTasks(std::move(deletedTasks))
    {
    }
    ListResponseModel<ScheduledTaskListModel> page;
    ScheduledTasksFilterMap filters;
    std::optional<QList<TaskModel>> deletedTasks;
};

// A failure to show. `deletedTasks` is present when the rows were deleted
// and only the list could not be read afterwards: the undo is still offered.
class ErrorScheduledTaskListState : public ScheduledTaskListState
{
public:
    explicit ErrorScheduledTaskListState(QString message, std::optional<QList<TaskModel>> deletedTasks = std::nullopt)
        : message(std::move(message)), deletedTasks(std::move(deletedTasks))
    {
    }
    QString message;
    std::optional<QList<TaskModel>> deletedTasks;
};
