/*
 * Carries the edit screen from loading a task to saving it. Both ways of saving go through
 * taskOrRefuse, which checks the form and builds the task, or emits the refusal itself. A plain
 * update reports a date that is already taken, while a reschedule removes the tasks that hold it.
 * In both, the database is changed first and the scheduler follows, so a job is not moved for a
 * row that failed to save.
 */
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/utils/task_date_step.h"
#include "platform/timing/timekeeper.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/services/delete_scheduled_task_by_date_service.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/services/load_edit_tasks_service.h"

using namespace EditTasks;

EditTasksBloc::EditTasksBloc(Services services)
    : Bloc(std::make_shared<LoadEditTasksState>()), m_services(std::move(services))
{
    on<LoadEditTasksEvent>(&EditTasksBloc::_loadEditTasks);
    on<ScheduleTaskButtonPressedEvent>(&EditTasksBloc::_handleScheduleTaskButtonPressedEvent);
    on<UpdateEditTasksEvent>(&EditTasksBloc::_updateEditTasks);
    on<RescheduleTaskEvent>(&EditTasksBloc::_rescheduleTaskEvent);
    on<ShowInfosEvent>(&EditTasksBloc::_handleShowInfosEvent);
}

EditTasksBloc::~EditTasksBloc() = default;

QCoro::Task<> EditTasksBloc::_loadEditTasks(const LoadEditTasksEvent &event)
{
    emitState<LoadEditTasksState>();
    if (!event.id) {
        emitState<ErrorLoadEditTasksState>(badIdText);
        co_return;
    }
    QCoro::Task<std::shared_ptr<const EditTasksState>> loading = m_services.load->load(*event.id);
    std::shared_ptr<const EditTasksState> loaded = co_await loading;
    // A failed load also forgets the earlier task, so monthDay cannot take a day from a row no
    // longer on screen.
    if (const auto *success = dynamic_cast<const SuccessLoadEditTasksState *>(loaded.get()))
        m_loaded = success->task;
    else
        m_loaded.reset();
    emitState(std::move(loaded));
}

void EditTasksBloc::_handleScheduleTaskButtonPressedEvent(const ScheduleTaskButtonPressedEvent &event)
{
    // Nothing is saved here; outside the beep case the values travel on in the emitted state.
    if (event.values.isBeep())
        emitState<BeepInfoState>();
    else
        emitState<PreventScheduledTaskState>(event.values);
}

// An empty result means that an error state has already been emitted, so callers just stop.
std::optional<TaskModel> EditTasksBloc::taskOrRefuse(const QString &id, const TaskValues &values)
{
    bool isNumber = false;
    const int rowId = id.toInt(&isNumber);
    // One clock reading serves the default day, the date step and the past check, so they agree
    // even around midnight.
    const QDateTime now = m_services.clock->now();
    const std::optional<QDateTime> chosen = values.chosenMoment(now.date());
    if (!isNumber || !values.event || !values.frequency || *values.frequency == ScheduleFrequency::immediately
        || !chosen) {
        emitState<ErrorUpdateEditTasksState>(updateFailedText);
        return std::nullopt;
    }
    // Monthly tasks take a separate day of the month, because the loaded task's day may have to be
    // kept instead of the chosen one.
    const QDateTime date = *values.frequency == ScheduleFrequency::monthly
        ? TaskDateStep::monthlyNotBefore(*chosen, monthDay(rowId, values, *chosen), now)
        : *TaskDateStep::notBefore(*chosen, *values.frequency, now);
    // A date equal to now still passes.
    if (date < now) {
        emitState<ErrorUpdateEditTasksState>(pastText);
        return std::nullopt;
    }
    // Minutes left in the form are dropped for other actions: 15 entered before switching to a
    // beep is not stored.
    return TaskModel{rowId, *values.event, *values.frequency, date,
                     *values.event == ScheduleEvent::minutesTest ? values.minutes : std::nullopt};
}

int EditTasksBloc::monthDay(int id, const TaskValues &values, const QDateTime &chosen) const
{
    // Kept only while the form still shows the loaded row's day.
    if (m_loaded && m_loaded->id == id && m_loaded->date && values.date == m_loaded->date->toLocalTime().date())
        return TaskDateStep::monthDayOf(*m_loaded->date);
    return TaskDateStep::monthDay(chosen.date());
}

QCoro::Task<> EditTasksBloc::_updateEditTasks(const UpdateEditTasksEvent &event)
{
    const std::optional<TaskModel> task = taskOrRefuse(event.id, event.values);
    if (!task)
        co_return;
    try {
        QCoro::Task<std::optional<TaskModel>> updating = m_services.update->call(*task, task->minutes);
        const std::optional<TaskModel> stored = co_await updating;
        if (!stored) {
            emitState<ErrorUpdateEditTasksState>(updateFailedText);
            co_return;
        }
        // Also gives a job to a task that had none (a one-off that ran).
        m_services.scheduler->reschedule(*stored, stored->minutes);
        emitState<SuccessUpdateTaskState>();
        co_return;
    } catch (const DatabaseException &error) {
        // Only a taken date gets its own state; other database errors leave the try block and
        // reach the general failure at the end.
        if (DatabaseException::isUniqueViolation(QString::fromUtf8(error.what()))) {
            emitState<DuplicatedDateError>();
            co_return;
        }
    } catch (...) {
    }
    emitState<ErrorUpdateEditTasksState>(updateFailedText);
}

QCoro::Task<> EditTasksBloc::_rescheduleTaskEvent(const RescheduleTaskEvent &event)
{
    const std::optional<TaskModel> task = taskOrRefuse(event.id, event.values);
    if (!task)
        co_return;
    // No value means the replacement failed; an empty list is a success with no jobs to cancel.
    std::optional<QList<int>> deleted;
    try {
        QCoro::Task<std::optional<QList<int>>> replacing = m_services.replace->call(*task, task->minutes);
        deleted = co_await replacing;
    } catch (...) {
        deleted.reset();
    }
    if (!deleted) {
        emitState<ErrorUpdateEditTasksState>(updateFailedText);
        co_return;
    }
    // The rows changed together; now the jobs follow: the replaced task no
    // longer runs, the edited one runs at its new time.
    for (const int id : *deleted) {
        // Cancelling comes before the edited task is scheduled, so the replaced jobs are gone by
        // then.
        QCoro::Task<void> cancelling = m_services.scheduler->cancelTask(id);
        co_await cancelling;
    }
    try {
        m_services.scheduler->reschedule(*task, task->minutes);
    } catch (...) {
        emitState<ErrorUpdateEditTasksState>(updateFailedText);
        co_return;
    }
    emitState<SuccessUpdateTaskState>();
}

void EditTasksBloc::_handleShowInfosEvent(const ShowInfosEvent &)
{
    emitState<PresentInfosState>();
}
