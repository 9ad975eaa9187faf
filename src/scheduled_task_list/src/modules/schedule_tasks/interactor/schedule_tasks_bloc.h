#pragma once

#include "platform/bloc/bloc.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/events/schedule_tasks_event.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/models/schedule_task_actions.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/states/schedule_tasks_state.h"

#include <memory>

class AddScheduledTaskService;
class BaseEvent;
class BatteryChargeService;
class DeleteScheduledTaskService;
class EventMediator;
class ScheduleTasksService;
class ShutdownObserverService;
class Timekeeper;
class UpdateScheduledTaskByDateService;

// The new-task screen's state holder: decides whether an immediate action may
// run and which warning comes first, hands accepted actions to the event
// mediator, and stores a scheduled task with its job, or neither.
class ScheduleTasksBloc : public Bloc<ScheduleTasksEvent, ScheduleTasksState>
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<AddScheduledTaskService> addTask;
        std::shared_ptr<ScheduleTasksService> scheduler;
        std::shared_ptr<ShutdownObserverService> shutdownObserver;
        ScheduleTaskActions actions;
        std::shared_ptr<EventMediator> mediator;
        std::shared_ptr<BatteryChargeService> batteryCharge;
        std::shared_ptr<UpdateScheduledTaskByDateService> updateByDate;
        std::shared_ptr<DeleteScheduledTaskService> deleteTask;
        std::shared_ptr<Timekeeper> clock;
    };

    static inline const QString shutdownActiveText =
        QStringLiteral("Eventos imediatos não podem ser criados enquanto o Shutdown estiver ativo.");
    static inline const QString otherRunningText =
        QStringLiteral("Eventos imediatos não podem ser criados enquanto outro estiver em execução.");
    static inline const QString addFailedText = QStringLiteral("Erro ao adicionar tarefa agendada");
    static inline const QString replaceFailedText = QStringLiteral("Erro ao agendar tarefa");
    static inline const QString pastText = QStringLiteral("Não é possível agendar para uma data/hora do passado");
    static inline const QString nothingToCancelText = QStringLiteral("Nenhum evento ativo para ser cancelado.");
    static inline const QString notStartedText = QStringLiteral("Não foi possível executar a tarefa.");
    // The notes of the form's beeper entries, for a beeper already so.
    static inline const QString beeperAlreadyOnText =
        QStringLiteral("Não é possível ativar o bipe imediatamente pois ele já está ativo.");
    static inline const QString beeperAlreadyOffText =
        QStringLiteral("Não é possível desativar o bipe imediatamente pois ele já está desativado.");

    explicit ScheduleTasksBloc(Services services);
    ~ScheduleTasksBloc() override;

    // The date a task with these values is stored with (none without a time).
    std::optional<QDateTime> scheduledDate(const TaskValues &values) const;

private:
    void _handleScheduleTaskButtonPressedEvent(const ScheduleTaskButtonPressedEvent &event);
    void _handleConfirmScheduleTaskEvent(const ConfirmScheduleTaskEvent &event);
    void _handleScheduledEvents(const ScheduleTaskEvent &event);
    QCoro::Task<> _addScheduleTasks(const AddScheduleTasksEvent &event);
    QCoro::Task<> _handleRunEvent(const RunEvent &event);
    QCoro::Task<> _rescheduleTaskEvent(const RescheduleTaskEvent &event);
    void _handleShowInfosEvent(const ShowInfosEvent &event);

    BaseEvent *actionOf(ScheduleEvent event) const;
    // The stored date of a task, or a refusal already emitted.
    std::optional<QDateTime> dateOrRefuse(const TaskValues &values);

    Services m_services;
};
