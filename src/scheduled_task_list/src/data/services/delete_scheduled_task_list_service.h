#pragma once

#include "app/core/models/list_response_model.h"
#include "app/core/models/scheduled_task_list_model.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <stdexcept>

// The rows were deleted and their jobs cancelled, but the remaining tasks
// could not be read afterwards.
class TasksDeletedButNotReloaded : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Deletes tasks by id with their jobs.
class DeleteScheduledTaskListService
{
public:
    virtual ~DeleteScheduledTaskListService() = default;

    // Deletes every row of `ids` in one statement, cancels each id's job, and
    // gives every remaining task (latest execution first, one page). A failed
    // deletion is thrown as it is (nothing was deleted); a failed read after
    // it as TasksDeletedButNotReloaded.
    virtual QCoro::Task<ListResponseModel<ScheduledTaskListModel>> call(QList<int> ids) = 0;
};
