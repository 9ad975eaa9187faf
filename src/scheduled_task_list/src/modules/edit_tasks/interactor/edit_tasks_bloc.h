#pragma once

#include "platform/bloc/bloc.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/events/edit_tasks_event.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/states/edit_tasks_state.h"

#include <memory>

class DeleteScheduledTaskByDateService;
class LoadEditTasksService;
class ScheduleTasksService;
class Timekeeper;
class UpdateScheduledTaskService;

// The edit-task screen's state holder: loads one row, rewrites it by its id
// and replaces its job, or replaces the task that holds the new minute.
class EditTasksBloc : public Bloc<EditTasksEvent, EditTasksState>
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<LoadEditTasksService> load;
        std::shared_ptr<UpdateScheduledTaskService> update;
        std::shared_ptr<ScheduleTasksService> scheduler;
        std::shared_ptr<DeleteScheduledTaskByDateService> replace;
        std::shared_ptr<Timekeeper> clock;
    };

    static inline const QString updateFailedText = QStringLiteral("Erro ao atualizar o evento");
    static inline const QString pastText = QStringLiteral("Não é possível reagendar para uma data/hora do passado");
    static inline const QString badIdText = QStringLiteral("Erro ao carregar o evento: identificador inválido");

    explicit EditTasksBloc(Services services);
    ~EditTasksBloc() override;

private:
    QCoro::Task<> _loadEditTasks(const EditTasks::LoadEditTasksEvent &event);
    void _handleScheduleTaskButtonPressedEvent(const EditTasks::ScheduleTaskButtonPressedEvent &event);
    QCoro::Task<> _updateEditTasks(const EditTasks::UpdateEditTasksEvent &event);
    QCoro::Task<> _rescheduleTaskEvent(const EditTasks::RescheduleTaskEvent &event);
    void _handleShowInfosEvent(const EditTasks::ShowInfosEvent &event);

    // The task to store, or a refusal already emitted.
    std::optional<TaskModel> taskOrRefuse(const QString &id, const TaskValues &values);
    // The day of the month a monthly task of row `id` keeps on `values`' date.
    int monthDay(int id, const TaskValues &values, const QDateTime &chosen) const;

    Services m_services;
    // The row as loaded: its date may stand for a later day than it shows
    // (28 February for the 30th), which the form cannot hold.
    std::optional<TaskModel> m_loaded;
};
