/*
 * Builds the edit form, asks the state holder for the row and turns the states that come back into
 * widgets. One subscription serves two paths: loading, loaded and load-error states pick a pane of
 * the stacked layout, while the others open a dialog or a snackbar. Buttons and accepted dialogs
 * only add events or navigate, so nothing is stored here. The constructor makes the widgets first,
 * then subscribes, then adds the load event, because the subscription's callbacks use the widgets
 * and must be in place when the answer arrives.
 */
#include "scheduled_task_list/src/modules/edit_tasks/ui/pages/edit_tasks_page.h"

#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/widgets/loading_list_core.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"
#include "scheduled_task_list/src/ui/widgets/infos_popup.h"
#include "scheduled_task_list/src/ui/widgets/task_card.h"
#include "scheduled_task_list/src/ui/widgets/task_dialogs.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace EditTasks;

namespace {

// Centres the content in a box at least 500 pixels high, so the loader and the error message take
// up the same space. The content may come without a parent: adding it to the layout puts it under
// the box.
QWidget *band(QWidget *parent, QWidget *content)
{
    auto *box = new QWidget(parent);
    box->setMinimumHeight(500);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignCenter);
    // The layout's alignment places the widget, not the lines inside it, so a label must also wrap
    // and centre its own text.
    if (auto *label = qobject_cast<QLabel *>(content)) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    return box;
}

} // namespace

// The page shares ownership of the state holder and the status service but keeps a bare Navigator
// pointer, which it does not own.
EditTasksPage::EditTasksPage(const RouteContext &context, QWidget *parent)
    : EditTasksPage(Services{context.get<EditTasksBloc>(), context.get<GetStatusService>(),
                             context.get<Navigator>().get()},
                    context.route.param(QStringLiteral("id")), parent)
{
}

// The base class is initialised before the members, so services.status is still set when its
// pointer is read, ahead of the move into m_services. A missing id becomes an empty string, which
// later fails the number check like any other bad id.
EditTasksPage::EditTasksPage(Services services, std::optional<QString> id, QWidget *parent)
    : TaskFormPage(services.status.get(), parent), m_services(std::move(services)), m_id(id.value_or(QString()))
{
    setObjectName(QStringLiteral("EditTasksPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget(this);
    outer->addWidget(holder);
    m_stack = new QStackedLayout(holder);

    m_spinner = new LoadingListCore;
    m_loading = band(holder, m_spinner);
    m_message = new QLabel;
    m_error = band(holder, m_message);

    m_formPage = new QWidget(holder);
    m_info = button(QStringLiteral("Info"), false, [this] { m_services.bloc->add<ShowInfosEvent>(); },
                    QStringLiteral("assets/icons/information.svg"));
    m_cancel = button(QStringLiteral("Cancelar"), false, [this] {
        if (m_services.navigator)
            m_services.navigator->navigate(QStringLiteral("/scheduled_task_list/"));
    });
    m_main = button(QStringLiteral("Agendar Tarefa"), true, [this] {
        // The form's completeness is checked at the press itself, so an incomplete form adds no
        // event whatever the button looks like.
        if (!mainEnabled())
            return;
        m_services.bloc->add<ScheduleTaskButtonPressedEvent>(values(true));
    });
    m_mainTip = new TooltipCore({.child = m_main, .message = incompleteText});
    build(m_formPage, {m_info, m_cancel, m_mainTip});
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_formPage);

    blocConsume<EditTasksBloc>(
        *m_services.bloc, this,
        [this](const auto &state) {
            if (dynamic_cast<const LoadEditTasksState *>(state.get()))
                m_stack->setCurrentWidget(m_loading);
            else if (auto *failed = dynamic_cast<const ErrorLoadEditTasksState *>(state.get())) {
                m_message->setText(failed->message);
                m_stack->setCurrentWidget(m_error);
            } else if (auto *loaded = dynamic_cast<const SuccessLoadEditTasksState *>(state.get())) {
                fill(loaded->task);
                m_stack->setCurrentWidget(m_formPage);
            }
        },
        [this](const auto &state) { onState(state); },
        [](const auto &before, const auto &current) {
            // True when loading starts or ends, or when a row has arrived. Going from loading to a
            // load error gives true, so the pane changes; going from a loaded row to BeepInfoState
            // gives false, so the form and what the user typed are not touched.
            const bool wasLoading = dynamic_cast<const LoadEditTasksState *>(before.get()) != nullptr;
            const bool isLoading = dynamic_cast<const LoadEditTasksState *>(current.get()) != nullptr;
            return wasLoading != isLoading || dynamic_cast<const SuccessLoadEditTasksState *>(current.get());
        });
    bool isNumber = false;
    // toInt gives 0 on failure, so the flag is what keeps a bad id from asking for row 0. The
    // event then carries no id.
    const int rowId = m_id.toInt(&isNumber);
    m_services.bloc->add<LoadEditTasksEvent>(isNumber ? std::optional(rowId) : std::nullopt);
    // Called here because virtual calls made while the base class was being constructed could not
    // reach this class's overrides.
    rebuild();
    refresh();
}

EditTasksPage::~EditTasksPage() = default;

bool EditTasksPage::showsForm() const { return m_stack->currentWidget() == m_formPage; }
bool EditTasksPage::showsLoading() const { return m_stack->currentWidget() == m_loading; }

void EditTasksPage::rebuild()
{
    // The label is null until the constructor has made it; an earlier call skips it and still
    // rebuilds the base form.
    if (m_message) {
        const AppDesign &d = design();
        m_message->setFont(d.p1(d.secondaryText).font(font()));
        QPalette palette = m_message->palette();
        palette.setColor(QPalette::WindowText, d.secondaryText);
        m_message->setPalette(palette);
    }
    TaskFormPage::rebuild();
}

// With no frequency chosen, both date and time are disabled and the pair is dimmed. Daily enables
// the time alone, and the other frequencies enable both. The pickers open on the current choice:
// the date picker starts at the chosen date's weekday, or today's if there is none (a Monday gives
// 1).
TaskFormComponent::Props EditTasksPage::formProps()
{
    return {
        .frequency = m_frequency,
        .event = m_event,
        .offersImmediately = false,
        .dateTimeDimmed = !m_frequency,
        .dateEnabled = m_frequency && m_frequency != ScheduleFrequency::daily,
        .timeEnabled = m_frequency.has_value(),
        .labelsAbove = true,
        .onFrequency = [this](ScheduleFrequency f) { chooseFrequency(f); },
        .onEvent = [this](ScheduleEvent e) { chooseEvent(e); },
        .onDateTap = [this] { openDatePicker((m_date ? *m_date : QDate::currentDate()).dayOfWeek()); },
        .onTimeTap = [this] { openTimePicker(m_time.value_or(QTime::currentTime())); },
    };
}

// Needs a frequency and an event, then a valid number of minutes if the event is the minutes test.
// Daily needs only the time text; other frequencies need the date text too, so a daily task with
// 14:05 and no date is complete.
bool EditTasksPage::mainEnabled() const
{
    if (!m_frequency || !m_event)
        return false;
    if (*m_event == ScheduleEvent::minutesTest && !minutesOf(m_minutesText.text()))
        return false;
    if (*m_frequency == ScheduleFrequency::daily)
        return !m_timeText.text().isEmpty();
    return !m_dateText.text().isEmpty() && !m_timeText.text().isEmpty();
}

void EditTasksPage::refresh()
{
    TaskFormPage::refresh();
    if (!m_main)
        return;
    const bool enabled = mainEnabled();
    ButtonCore::Props main = m_main->props();
    main.enabled = enabled;
    m_main->setProps(main);
    // The tooltip is on exactly while the button is off, so the reason for the disabled button can
    // be read.
    m_mainTip->setProps({.child = m_main, .message = incompleteText, .enabled = !enabled});
}

// Choosing the current frequency again clears it: daily followed by daily leaves none. The event
// is cleared in both cases, so the main button stays off until an event is chosen again.
void EditTasksPage::chooseFrequency(ScheduleFrequency frequency)
{
    m_frequency = m_frequency == frequency ? std::nullopt : std::optional(frequency);
    m_event.reset();
    // The date and time stay; the date is shown as the new frequency shows it.
    if (m_date)
        m_dateText.setText(dateTextOf(*m_date, m_frequency));
    refresh();
}

// Sets the fields directly instead of through chooseFrequency, which would clear the event just
// loaded. A row without a date shows the present moment.
void EditTasksPage::fill(const TaskModel &task)
{
    const QDateTime date = task.date.value_or(QDateTime::currentDateTime()).toLocalTime();
    m_frequency = task.frequency;
    m_event = task.event;
    m_date = date.date();
    // Seconds are dropped so that the stored time equals the text shown: 14:05:37 becomes 14:05.
    m_time = QTime(date.time().hour(), date.time().minute());
    m_dateText.setText(dateTextOf(*m_date, m_frequency));
    m_timeText.setText(m_time->toString(QStringLiteral("HH:mm")));
    m_minutesText.setText(task.minutes ? QString::number(*task.minutes) : QString());
    refresh();
}

void EditTasksPage::onState(const std::shared_ptr<const EditTasksState> &state)
{
    const EditTasksState *s = state.get();
    if (auto *prevent = dynamic_cast<const PreventScheduledTaskState *>(s)) {
        // Copied because the dialog's callback can run after the state has been released.
        const TaskValues values = prevent->values;
        if (!values.event)
            return;
        openDialog(TaskDialogs::warning(*values.event, QStringLiteral("Reagendar evento"), [this, values] {
            m_services.bloc->add<UpdateEditTasksEvent>(m_id, values);
        }));
    } else if (dynamic_cast<const BeepInfoState *>(s)) {
        // Unlike the warning above, this callback and the next read the form when the dialog is
        // accepted, since their states carry no values.
        openDialog(TaskDialogs::beepInfo([this] { m_services.bloc->add<UpdateEditTasksEvent>(m_id, values(false)); }));
    } else if (dynamic_cast<const DuplicatedDateError *>(s)) {
        openDialog(TaskDialogs::dateUnavailable(
            [this] { m_services.bloc->add<RescheduleTaskEvent>(m_id, values(true)); }));
    } else if (dynamic_cast<const SuccessUpdateTaskState *>(s)) {
        showSnackbar(this, SnackBarType::success, QStringLiteral("Tarefa atualizada com sucesso!"));
    } else if (auto *failed = dynamic_cast<const ErrorUpdateEditTasksState *>(s)) {
        showSnackbar(this, SnackBarType::error, failed->message);
    } else if (dynamic_cast<const PresentInfosState *>(s)) {
        openDialog(new InfosPopup);
    }
}
