/*
 * Drives the new-task form through a round trip with the state holder: a press sends the form's
 * values, a returned state opens a dialog or a snackbar, and a confirmed dialog sends the next
 * event. Connection, running action and beeper status arrive as signals and only change which
 * buttons are enabled. The form may already be empty when an answer comes, so the confirmed values
 * are kept in m_lastTask for a later replacement of an existing task.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/ui/pages/schedule_tasks_page.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/run_event/base_event.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/schedule_tasks_bloc.h"
#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"
#include "scheduled_task_list/src/ui/widgets/schedule_task_alert_dialog.h"
#include "scheduled_task_list/src/ui/widgets/task_dialogs.h"

// Navigator is kept as a plain pointer while the other services are shared, so it has to outlive
// the page.
ScheduleTasksPage::ScheduleTasksPage(const RouteContext &context, QWidget *parent)
    : ScheduleTasksPage(Services{context.get<ScheduleTasksBloc>(), context.get<GetConnectionStateService>(),
                                 context.get<EventMediator>(), context.get<GetStatusService>(),
                                 context.get<Navigator>().get()},
                        parent)
{
}

// The base class is initialised before the members, so the status pointer is read before services
// is moved from.
ScheduleTasksPage::ScheduleTasksPage(Services services, QWidget *parent)
    : TaskFormPage(services.status.get(), parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("ScheduleTasksPage"));
    // Both flags start from the present situation, because the signals connected below only bring
    // later changes. A missing service counts as not connected or nothing running.
    m_connected = m_services.connection && m_services.connection->isConnected();
    m_running = m_services.mediator && m_services.mediator->ongoingEvent() != nullptr;

    m_info = button(QStringLiteral("Info"), false, [this] { m_services.bloc->add<ShowInfosEvent>(); },
                    QStringLiteral("assets/icons/information.svg"));
    m_cancel = button(QStringLiteral("Cancelar"), false, [this] {
        clearForm();
        if (m_services.navigator)
            m_services.navigator->push(QStringLiteral("/scheduled_task_list/"));
    });
    m_cancelEvent = button(QStringLiteral("Cancelar Evento Ativo"), true,
                           [this] { m_services.bloc->add<RunEvent>(ScheduleEvent::cancel); });
    m_main = button(QStringLiteral("Executar Tarefa"), true, [this] { pressMain(); });
    m_cancelEventTip = new TooltipCore({.child = m_cancelEvent, .message = nothingRunningText});
    m_mainTip = new TooltipCore({.child = m_main, .message = incompleteText});
    // The two tooltips stand in the row in place of the buttons they wrap, so m_cancelEvent and
    // m_main are not passed themselves.
    build(this, {m_info, m_cancel, m_cancelEventTip, m_mainTip});

    // The page is the context object of these connections, so Qt drops them when the page is
    // destroyed, even if the shared services live on.
    if (m_services.connection)
        connect(m_services.connection.get(), &GetConnectionStateService::connectionStateChanged, this,
                [this](bool connected) {
                    m_connected = connected;
                    refresh();
                });
    if (m_services.mediator)
        connect(m_services.mediator.get(), &EventMediator::ongoingEventChanged, this, [this](BaseEvent *event) {
            m_running = event != nullptr;
            refresh();
        });
    // A reading may turn the chosen beeper action into one that cannot run
    // now (the beeper is already as it asks).
    if (m_services.status)
        connect(m_services.status.get(), &GetStatusService::statusReceived, this, [this] { refreshButtons(); });
    blocListen<ScheduleTasksBloc>(*m_services.bloc, this, [this](const auto &state) { onState(state); });
    // Comes last because it writes to the buttons and tooltips created above and brings them in
    // line with the starting flags.
    refresh();
}

ScheduleTasksPage::~ScheduleTasksPage() = default;

// Builds the form's props afresh from the current choice. Daily gives a disabled date and an
// enabled time, an immediate action disables both, and any other frequency enables both. With no
// frequency chosen both are disabled too, but not dimmed, since an empty optional never equals
// immediately.
TaskFormComponent::Props ScheduleTasksPage::formProps()
{
    const bool now = m_frequency == ScheduleFrequency::immediately;
    // The callbacks capture the page, so they must not be called after it is gone. The date picker
    // receives Qt's weekday number, 1 for Monday to 7 for Sunday, and the time picker opens at the
    // present time when none is chosen.
    return {
        .frequency = m_frequency,
        .event = m_event,
        .offersImmediately = true,
        .dateTimeDimmed = now,
        .dateEnabled = m_frequency && !now && m_frequency != ScheduleFrequency::daily,
        .timeEnabled = m_frequency && !now,
        .labelsAbove = false,
        .onFrequency = [this](ScheduleFrequency f) { chooseFrequency(f); },
        .onEvent = [this](ScheduleEvent e) { chooseEvent(e); },
        .onDateTap = [this] { openDatePicker(QDate::currentDate().dayOfWeek()); },
        .onTimeTap = [this] { openTimePicker(m_time.value_or(QTime::currentTime())); },
    };
}

// Checks run from the general to the particular, and the later ones rely on frequency and event
// being set. A daily task with a time but no date passes, while the same input under another
// scheduled frequency fails. The connection matters only for immediate actions, so a task can be
// scheduled while the UPS is disconnected.
bool ScheduleTasksPage::mainEnabled() const
{
    if (!m_frequency || !m_event)
        return false;
    if (*m_frequency == ScheduleFrequency::immediately && !m_connected)
        return false;
    if (*m_event == ScheduleEvent::minutesTest && !minutesOf(m_minutesText.text()))
        return false;
    if (BeepCheckboxes::blocks(m_event, m_frequency, m_services.status.get()))
        return false;
    switch (*m_frequency) {
    case ScheduleFrequency::immediately:
        return true;
    case ScheduleFrequency::daily:
        return !m_timeText.text().isEmpty();
    default:
        break;
    }
    return !m_dateText.text().isEmpty() && !m_timeText.text().isEmpty();
}

void ScheduleTasksPage::refresh()
{
    TaskFormPage::refresh();
    refreshButtons();
}

void ScheduleTasksPage::refreshButtons()
{
    // m_main is null until the constructor has made it. The other button and both tooltips are
    // used without a check, so they must exist by the time this gets past here.
    if (!m_main)
        return;
    // No choice yet counts as immediate here, so the untouched form reads "Executar Tarefa".
    const bool now = !m_frequency || m_frequency == ScheduleFrequency::immediately;
    const bool enabled = mainEnabled();
    ButtonCore::Props main = m_main->props();
    main.label = now ? QStringLiteral("Executar Tarefa") : QStringLiteral("Agendar Tarefa");
    main.enabled = enabled;
    m_main->setProps(main);
    // Each tooltip is enabled exactly when its button is not, so it explains why the button cannot
    // be pressed.
    m_mainTip->setProps({.child = m_main, .message = incompleteText, .enabled = !enabled});
    ButtonCore::Props cancel = m_cancelEvent->props();
    cancel.enabled = m_running;
    m_cancelEvent->setProps(cancel);
    m_cancelEventTip->setProps({.child = m_cancelEvent, .message = nothingRunningText, .enabled = !m_running});
}

// Choosing the current frequency again deselects it. Date, time and event are dropped in either
// case, so a date picked for one frequency cannot slip into a daily task, whose date field is
// disabled.
void ScheduleTasksPage::chooseFrequency(ScheduleFrequency frequency)
{
    m_date.reset();
    m_time.reset();
    m_dateText.clear();
    m_timeText.clear();
    m_frequency = m_frequency == frequency ? std::nullopt : std::optional(frequency);
    m_event.reset();
    refresh();
}

void ScheduleTasksPage::pressMain()
{
    // Asks again rather than relying on the button's last drawn state, which may be older than the
    // form's contents.
    if (!m_frequency || !m_event || !mainEnabled())
        return;
    const TaskValues sent = values(true);
    m_services.bloc->add<ScheduleTaskButtonPressedEvent>(sent);
    // A beeper task stays in the form because the beeper dialog reads the form again when it is
    // confirmed, and clears it only then.
    if (!sent.isBeep())
        clearForm();
}

void ScheduleTasksPage::onState(const std::shared_ptr<const ScheduleTasksState> &state)
{
    const ScheduleTasksState *s = state.get();
    if (auto *prevent = dynamic_cast<const PreventScheduledTaskState *>(s)) {
        // Copied because the dialog's callback can run after this state object has been released.
        const TaskValues values = prevent->values;
        if (!values.event)
            return;
        const bool now = values.frequency == ScheduleFrequency::immediately;
        openDialog(TaskDialogs::warning(*values.event, now ? QStringLiteral("Executar evento")
                                                           : QStringLiteral("Agendar evento"),
                                        [this, values] {
                                            // Stored before the event is added, so that a
                                            // duplicate-date answer finds these values and not
                                            // those of an earlier task.
                                            m_lastTask = values;
                                            m_services.bloc->add<ConfirmScheduleTaskEvent>(values);
                                        }));
    } else if (dynamic_cast<const BeepInfoState *>(s)) {
        openDialog(TaskDialogs::beepInfo([this] {
            const TaskValues current = values(false);
            m_lastTask = current;
            m_services.bloc->add<ScheduleTaskEvent>(current);
            clearForm();
        }));
    } else if (auto *alert = dynamic_cast<const PresentAlertState *>(s)) {
        DialogRoute *route = openDialog(new ScheduleTaskAlertDialog(alert->alert, alert->event));
        connect(route, &DialogRoute::finished, this, [this](const QVariant &result) {
            // A result that holds no action, as actionOf reports it, sends nothing.
            if (const std::optional<ScheduleEvent> action = ScheduleTaskAlertDialog::actionOf(result))
                m_services.bloc->add<RunEvent>(*action);
        });
    } else if (dynamic_cast<const DuplicatedDateError *>(s)) {
        // Resends the values confirmed last, since the form has been cleared by then.
        openDialog(TaskDialogs::dateUnavailable([this] {
            if (m_lastTask)
                m_services.bloc->add<RescheduleTaskEvent>(*m_lastTask);
        }));
    } else if (auto *error = dynamic_cast<const ScheduleEventErrorState *>(s)) {
        showSnackbar(this, SnackBarType::error, error->message);
    } else if (auto *failed = dynamic_cast<const ErrorAddScheduleTasksState *>(s)) {
        showSnackbar(this, SnackBarType::error, failed->message);
    } else if (dynamic_cast<const RunningTaskState *>(s)) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Tarefa sendo executada."));
    } else if (dynamic_cast<const CancelingTaskState *>(s)) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Tarefa cancelada com sucesso!"));
    } else if (dynamic_cast<const SuccessAddScheduleTasksState *>(s)) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Tarefa agendada com sucesso!"));
    } else if (dynamic_cast<const PresentInfosState *>(s)) {
        openDialog(new InfosPopup);
    }
}
