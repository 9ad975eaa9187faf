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
// the tasks the undo stores again, among the `deletedRows` rows deleted (a
// row that names no task is deleted all the same, but cannot come back).
class SuccessScheduledTaskListState : public ScheduledTaskListState
{
public:
    SuccessScheduledTaskListState(ListResponseModel<ScheduledTaskListModel> page, ScheduledTasksFilterMap filters,
                                  std::optional<QList<TaskModel>> deletedTasks = std::nullopt,
                                  qsizetype deletedRows = 0)
        : page(std::move(page)), filters(std::move(filters)), deletedTasks(std::move(deletedTasks)),
          deletedRows(deletedRows)
    {
    }
    ListResponseModel<ScheduledTaskListModel> page;
    ScheduledTasksFilterMap filters;
    std::optional<QList<TaskModel>> deletedTasks;
    qsizetype deletedRows = 0;
};

// A failure to show. `deletedTasks` is present when the rows were deleted
// and only the list could not be read afterwards: the deletion is still
// told, with its undo.
class ErrorScheduledTaskListState : public ScheduledTaskListState
{
public:
    explicit ErrorScheduledTaskListState(QString message, std::optional<QList<TaskModel>> deletedTasks = std::nullopt,
                                         qsizetype deletedRows = 0)
        : message(std::move(message)), deletedTasks(std::move(deletedTasks)), deletedRows(deletedRows)
    {
    }
    QString message;
    std::optional<QList<TaskModel>> deletedTasks;
    qsizetype deletedRows = 0;
};
