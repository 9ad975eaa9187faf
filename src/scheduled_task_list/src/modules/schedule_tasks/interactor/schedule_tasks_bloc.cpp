/*
 * Takes a new task from the button press to a stored row with a job, or to an action run at once.
 * The press emits a state with the values, and ConfirmScheduleTaskEvent then separates scheduled
 * tasks from immediate ones. Scheduled tasks pass a date check, are stored and get their job; if
 * the date is taken, RescheduleTaskEvent can overwrite the row there. Immediate actions pass
 * checks on shutdown, running events and charge, may need a further alert, and run through the
 * mediator. Their action objects are shared, so settings are written to them just before the run.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/schedule_tasks_bloc.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/utils/task_date_step.h"
#include "platform/timing/timekeeper.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/services/delete_scheduled_task_service.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/services/update_scheduled_task_by_date_service.h"

#include <cmath>

namespace {

// The actions that need a full battery when they are run at once; scheduled ones are not held to
// this.
bool isBatteryTest(ScheduleEvent event)
{
    return event == ScheduleEvent::quickTest || event == ScheduleEvent::minutesTest
        || event == ScheduleEvent::lowBatteryTest;
}

bool isBeep(ScheduleEvent event)
{
    return event == ScheduleEvent::enableBeep || event == ScheduleEvent::disableBeep;
}

} // namespace

// Some handlers add events that come back through these registrations: confirming adds
// ScheduleTaskEvent or RunEvent, and ScheduleTaskEvent adds AddScheduleTasksEvent once the date
// has passed its check.
ScheduleTasksBloc::ScheduleTasksBloc(Services services)
    : Bloc(std::make_shared<AddScheduleTasksState>()), m_services(std::move(services))
{
    on<ScheduleTaskButtonPressedEvent>(&ScheduleTasksBloc::_handleScheduleTaskButtonPressedEvent);
    on<ConfirmScheduleTaskEvent>(&ScheduleTasksBloc::_handleConfirmScheduleTaskEvent);
    on<ScheduleTaskEvent>(&ScheduleTasksBloc::_handleScheduledEvents);
    on<AddScheduleTasksEvent>(&ScheduleTasksBloc::_addScheduleTasks);
    on<RunEvent>(&ScheduleTasksBloc::_handleRunEvent);
    on<RescheduleTaskEvent>(&ScheduleTasksBloc::_rescheduleTaskEvent);
    on<ShowInfosEvent>(&ScheduleTasksBloc::_handleShowInfosEvent);
}

ScheduleTasksBloc::~ScheduleTasksBloc() = default;

// Nothing is checked at this point; missing values are caught when the confirmation arrives.
void ScheduleTasksBloc::_handleScheduleTaskButtonPressedEvent(const ScheduleTaskButtonPressedEvent &event)
{
    emitState<PreventScheduledTaskState>(event.values);
}

// Sorts a confirmed press. A scheduled beep stops at BeepInfoState and other scheduled tasks go on
// to be stored. An immediate action is checked in order for an active shutdown, another running
// event and the charge, and the first check that fails ends the handling with its own message.
void ScheduleTasksBloc::_handleConfirmScheduleTaskEvent(const ConfirmScheduleTaskEvent &event)
{
    const TaskValues &values = event.values;
    if (!values.event || !values.frequency)
        return;
    const ScheduleEvent action = *values.event;
    if (*values.frequency != ScheduleFrequency::immediately) {
        if (isBeep(action))
            emitState<BeepInfoState>();
        else
            add<ScheduleTaskEvent>(values);
        return;
    }
    // Beeper switches are let through even while a shutdown or another event is under way.
    if (!isBeep(action)) {
        if (m_services.shutdownObserver->isShutdownActive()) {
            emitState<ScheduleEventErrorState>(shutdownActiveText);
            return;
        }
        if (m_services.mediator->ongoingEvent()) {
            emitState<ScheduleEventErrorState>(otherRunningText);
            return;
        }
    }
    if (isBatteryTest(action)) {
        // No estimate yet counts as full; halves round up.
        const double charge = m_services.batteryCharge->value().value_or(100.0);
        // A charge of 99.5 rounds to 100 and passes, while 99.4 rounds to 99 and is refused.
        if (std::round(charge) < 100) {
            emitState<PresentAlertState>(ScheduleTaskAlerts::notFullyRechargedAlert, std::nullopt);
            return;
        }
    }
    // The alerts below carry the action but do not start it: it runs only when a RunEvent is added
    // later.
    switch (action) {
    case ScheduleEvent::lowBatteryTest:
        emitState<PresentAlertState>(ScheduleTaskAlerts::lowBatteryTestAlert, action);
        return;
    case ScheduleEvent::shutdownPC:
    case ScheduleEvent::shutdownUPS:
    case ScheduleEvent::restartUPS:
    case ScheduleEvent::shutdownPCAndNobreak:
    case ScheduleEvent::shutdownPCAndRestartNobreak:
        emitState<PresentAlertState>(ScheduleTaskAlerts::shutdownAlert, action);
        return;
    default:
        // Minutes are passed on for the minutes test alone, so a value left over in the form does
        // not travel with another action.
        add<RunEvent>(action, action == ScheduleEvent::minutesTest ? values.minutes : std::nullopt);
        return;
    }
}

std::optional<QDateTime> ScheduleTasksBloc::scheduledDate(const TaskValues &values) const
{
    if (!values.frequency)
        return std::nullopt;
    // The clock is read once, so the day used to complete the choice and the moment it is compared
    // with agree even around midnight.
    const QDateTime now = m_services.clock->now();
    const std::optional<QDateTime> chosen = values.chosenMoment(now.date());
    if (!chosen)
        return std::nullopt;
    return TaskDateStep::notBefore(*chosen, *values.frequency, now);
}

// The shared gate for storing and replacing a task. If it returns a date, the event and the
// frequency are both present and callers may dereference them; if it returns none, the refusal has
// already been emitted and callers just stop.
std::optional<QDateTime> ScheduleTasksBloc::dateOrRefuse(const TaskValues &values)
{
    const std::optional<QDateTime> date = scheduledDate(values);
    // The order matters: a missing frequency already leaves the date empty, so the last test
    // dereferences the frequency only when there is one.
    if (!date || !values.event || *values.frequency == ScheduleFrequency::immediately) {
        emitState<ErrorAddScheduleTasksState>(addFailedText);
        return std::nullopt;
    }
    // A one-off task in the past would never run: refused before anything
    // is stored.
    if (*date < m_services.clock->now()) {
        emitState<ErrorAddScheduleTasksState>(pastText);
        return std::nullopt;
    }
    return date;
}

void ScheduleTasksBloc::_handleScheduledEvents(const ScheduleTaskEvent &event)
{
    const std::optional<QDateTime> date = dateOrRefuse(event.values);
    if (!date)
        return;
    // The task has no id until its row is stored. Minutes are kept only for the minutes test.
    const TaskModel task{std::nullopt, *event.values.event, *event.values.frequency, *date,
                         *event.values.event == ScheduleEvent::minutesTest ? event.values.minutes : std::nullopt};
    add<AddScheduleTasksEvent>(task, task.minutes);
}

// Stores the row, then registers its job. storedId records how far this got: empty after a failure
// means no row was stored, while a value means that the row exists but has no job, and so must be
// deleted again.
QCoro::Task<> ScheduleTasksBloc::_addScheduleTasks(const AddScheduleTasksEvent &event)
{
    const std::optional<int> minutes = event.minutes;
    std::optional<int> storedId;
    bool duplicate = false;
    try {
        QCoro::Task<TaskModel> adding = m_services.addTask->call(event.task, minutes);
        const TaskModel stored = co_await adding;
        storedId = stored.id;
        // The row and its job exist together or not at all.
        m_services.scheduler->call(stored, minutes);
        emitState<SuccessAddScheduleTasksState>();
        co_return;
    } catch (const DatabaseException &error) {
        // A unique violation means a taken date only if it came from storing the row, hence the
        // test that storedId is still empty.
        duplicate = !storedId && DatabaseException::isUniqueViolation(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    // The clean-up stands after the handlers because C++ does not allow co_await inside a catch
    // block.
    if (storedId) {
        try {
            QCoro::Task<bool> deleting = m_services.deleteTask->call(*storedId);
            co_await deleting;
        } catch (...) {
            // The row stays without a job; at the next start the scheduler
            // gives it one.
        }
    }
    // A taken date gets its own state, so the user can be offered a replacement instead of a plain
    // failure.
    if (duplicate)
        emitState<DuplicatedDateError>();
    emitState<ErrorAddScheduleTasksState>(addFailedText);
}

// Overwrites the row at the chosen date and then moves the job over. The row comes first because
// rescheduling needs the id that the rewrite returns; the task built here has none.
QCoro::Task<> ScheduleTasksBloc::_rescheduleTaskEvent(const RescheduleTaskEvent &event)
{
    const std::optional<QDateTime> date = dateOrRefuse(event.values);
    if (!date)
        co_return;
    const std::optional<int> minutes =
        *event.values.event == ScheduleEvent::minutesTest ? event.values.minutes : std::nullopt;
    const TaskModel task{std::nullopt, *event.values.event, *event.values.frequency, *date, minutes};
    QCoro::Task<std::optional<TaskModel>> rewriting = m_services.updateByDate->call(task, minutes);
    const std::optional<TaskModel> stored = co_await rewriting;
    // An empty result ends the attempt before the scheduler is called, so existing jobs are left
    // as they are.
    if (!stored) {
        emitState<ErrorAddScheduleTasksState>(replaceFailedText);
        co_return;
    }
    try {
        // The replaced task's job gives way to the new task's.
        m_services.scheduler->reschedule(*stored, minutes);
    } catch (...) {
        emitState<ErrorAddScheduleTasksState>(replaceFailedText);
        co_return;
    }
    emitState<SuccessAddScheduleTasksState>();
}

// Gives a borrowed pointer to the shared action. Both beeper events map to the same object and
// differ only in the target state set before the run. Cancel has no action, so it gives null.
BaseEvent *ScheduleTasksBloc::actionOf(ScheduleEvent event) const
{
    const ScheduleTaskActions &a = m_services.actions;
    switch (event) {
    case ScheduleEvent::quickTest: return a.quickTest.get();
    case ScheduleEvent::minutesTest: return a.minutesTest.get();
    case ScheduleEvent::lowBatteryTest: return a.lowBatteryTest.get();
    case ScheduleEvent::shutdownPC: return a.shutdownPC.get();
    case ScheduleEvent::shutdownUPS: return a.shutdownUPS.get();
    case ScheduleEvent::restartUPS: return a.restartUPS.get();
    case ScheduleEvent::shutdownPCAndNobreak: return a.shutdownPCAndUPS.get();
    case ScheduleEvent::shutdownPCAndRestartNobreak: return a.shutdownPCAndRestartUPS.get();
    case ScheduleEvent::enableBeep:
    case ScheduleEvent::disableBeep: return a.toggleBeep.get();
    case ScheduleEvent::cancel: break;
    }
    return nullptr;
}

// Cancels the running event or starts an action. To start one, it writes the settings into the
// shared action, listens for the mediator to announce it, starts it and reports what happened.
// Requests that cannot work are refused before the shared action is changed.
QCoro::Task<> ScheduleTasksBloc::_handleRunEvent(const RunEvent &event)
{
    EventMediator &mediator = *m_services.mediator;
    if (event.event == ScheduleEvent::cancel) {
        if (!mediator.ongoingEvent()) {
            emitState<ScheduleEventErrorState>(nothingToCancelText);
            co_return;
        }
        mediator.cancelLastEvent();
        emitState<CancelingTaskState>();
        co_return;
    }
    BaseEvent *action = actionOf(event.event);
    if (!action)
        co_return;
    MinutesTestEvent &minutesTest = *m_services.actions.minutesTest;
    // Kept so that a refused run can put the shared test's length back.
    const int previousMinutes = minutesTest.minutes;
    if (event.event == ScheduleEvent::minutesTest) {
        const int wanted = event.minutes.value_or(0);
        // Accepts 1 to 99. Missing minutes count as 0 and are refused, as is 100.
        if (wanted < 1 || wanted > 99) {
            emitState<ScheduleEventErrorState>(notStartedText);
            co_return;
        }
        minutesTest.minutes = wanted;
    }
    if (isBeep(event.event)) {
        const bool enable = event.event == ScheduleEvent::enableBeep;
        ToggleBeepEvent &beep = *m_services.actions.toggleBeep;
        // The beeper may have changed while the warning was open: a request
        // for the state it is in sends nothing, yet would be recorded as
        // done. Refused here as the form refuses it.
        if (beep.isBeeperOn() == enable) {
            emitState<ScheduleEventErrorState>(enable ? beeperAlreadyOnText : beeperAlreadyOffText);
            co_return;
        }
        beep.targetState = enable;
    }

    // An accepted action is published before executeEvent returns (once the
    // mediator has resumed); a refusal or a failure ends the call without it.
    auto accepted = std::make_shared<bool>(false);
    const QMetaObject::Connection watch = connect(&mediator, &EventMediator::ongoingEventChanged, this,
                                                  [accepted, action](BaseEvent *started) {
                                                      // Only this action's own announcement counts; the
                                                      // start of another one does not mark the run as
                                                      // accepted. The flag is a shared pointer so that the
                                                      // slot and this coroutine hold the same value.
                                                      if (started == action)
                                                          *accepted = true;
                                                  });
    bool failed = false;
    QCoro::Task<void> executing = mediator.executeEvent(*action);
    // A QCoro task starts running when it is called, so the announcement may already have arrived.
    // In that case the task is not awaited, and the running state is shown without waiting for the
    // action to finish. Otherwise awaiting it shows whether it was refused or failed.
    if (!*accepted) {
        try {
            co_await executing;
        } catch (...) {
            failed = true;
        }
    }
    // This object is the connection's context and lives on after the run, so without this the slot
    // would stay connected.
    disconnect(watch);
    // A beeper switch is judged by whether awaiting it threw, not by the accepted flag.
    if (isBeep(event.event)) {
        if (failed)
            emitState<ScheduleEventErrorState>(notStartedText);
        else
            emitState<RunningTaskState>();
        co_return;
    }
    if (!*accepted) {
        // A refused run leaves the shared test its own length.
        if (event.event == ScheduleEvent::minutesTest)
            minutesTest.minutes = previousMinutes;
        emitState<ScheduleEventErrorState>(notStartedText);
        co_return;
    }
    emitState<RunningTaskState>();
}

void ScheduleTasksBloc::_handleShowInfosEvent(const ShowInfosEvent &)
{
    emitState<PresentInfosState>();
}
