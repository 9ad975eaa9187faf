#pragma once

#include "scheduled_task_list/src/modules/edit_tasks/interactor/states/edit_tasks_state.h"

#include <qcoro/qcorotask.h>

#include <memory>

// Reads one task row for the edit screen and gives the state to show.
class LoadEditTasksService
{
public:
    virtual ~LoadEditTasksService() = default;

    // SuccessLoadEditTasksState with the task, or ErrorLoadEditTasksState
    // with "Erro ao carregar o evento: " and a short reason; never throws.
    virtual QCoro::Task<std::shared_ptr<const EditTasksState>> load(int id) = 0;
};
