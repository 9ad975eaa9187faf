/*
 * Keeps the values of a task form and pushes them into the widgets: a picker result, a toggled
 * event or an edited text changes the members, then refresh() hands the form new props from the
 * subclass's formProps(). That method is pure virtual here, so build() has to be called from the
 * subclass's constructor or later. A date or time is held twice, as a typed value and as the text
 * shown, and the pickers set both together.
 */
#include "scheduled_task_list/src/ui/components/task_form_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "scheduled_task_list/src/ui/widgets/task_card.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

TaskFormPage::TaskFormPage(GetStatusService *status, QWidget *parent) : KitWidget(parent), m_status(status)
{
    // The form and the main button follow every text.
    for (TextController *text : {&m_dateText, &m_timeText, &m_minutesText})
        connect(text, &TextController::textChanged, this, [this] { refresh(); });
}

TaskFormPage::~TaskFormPage()
{
    for (const QPointer<DialogRoute> &route : std::as_const(m_dialogs)) {
        if (route && !route->isClosed())
            route->close();
    }
}

void TaskFormPage::build(QWidget *host, const QList<QWidget *> &buttons)
{
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(16, 0, 16, 0);
    m_card = new TaskCard(host);
    layout->addStretch(1);
    // With stretches of 1, 100 and 1 the card takes nearly all the width until it reaches its
    // maximum; the side stretches then share what is left and centre it.
    layout->addWidget(m_card, 100);
    layout->addStretch(1);
    m_form = new TaskFormComponent(formProps(), &m_dateText, &m_timeText, &m_minutesText, m_status, m_card);
    m_card->body()->addWidget(m_form);
    auto *row = new QWidget(m_card);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(16);
    rowLayout->addStretch(1);
    for (QWidget *b : buttons)
        rowLayout->addWidget(b);
    m_card->body()->addWidget(row);
}

QList<DialogRoute *> TaskFormPage::openDialogs() const
{
    QList<DialogRoute *> open;
    for (const QPointer<DialogRoute> &route : m_dialogs) {
        if (route && !route->isClosed())
            open.append(route);
    }
    return open;
}

// Surrounding blanks are ignored: " 15 " gives 15, while "0", "100", "1.5" and an empty text give
// none.
std::optional<int> TaskFormPage::minutesOf(const QString &text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    if (!ok || minutes < 1 || minutes > 99)
        return std::nullopt;
    return minutes;
}

QString TaskFormPage::dateTextOf(const QDate &date, std::optional<ScheduleFrequency> frequency)
{
    // Qt counts Monday as 1 and Sunday as 7, so the remainder puts Sunday at index 0: Wednesday is
    // 3 % 7 = 3, Sunday is 7 % 7 = 0.
    if (frequency == ScheduleFrequency::weekly)
        return WeekdayPickerCore::weekdayNames().at(date.dayOfWeek() % 7);
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

void TaskFormPage::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    const WidthTier shown = tier();
    // On the first showing m_shownTier is empty, so the rebuild runs; later showings skip it
    // unless the width tier or the design object has changed.
    if (m_shownTier == shown && m_shownDesign == &design())
        return;
    m_shownTier = shown;
    m_shownDesign = &design();
    QEvent again(DesignSystem::rebuildEventType());
    // Children are rebuilt before the page, and refresh() comes last so the props land on rebuilt
    // widgets.
    for (KitWidget *widget : findChildren<KitWidget *>())
        QCoreApplication::sendEvent(widget, &again);
    QCoreApplication::sendEvent(this, &again);
    refresh();
}

void TaskFormPage::refresh()
{
    // A text may change before build() has made the form.
    if (m_form)
        m_form->setProps(formProps());
}

void TaskFormPage::chooseEvent(ScheduleEvent event)
{
    // Choosing the event that is already chosen clears it.
    m_event = m_event == event ? std::nullopt : std::optional(event);
    refresh();
}

DialogRoute *TaskFormPage::openDialog(QWidget *content)
{
    DialogRoute *route = showDialog(this, content);
    // Drops routes that were closed or destroyed, so they do not pile up in the list.
    m_dialogs.removeIf([](const QPointer<DialogRoute> &r) { return !r || r->isClosed(); });
    m_dialogs.append(route);
    return route;
}

void TaskFormPage::openDatePicker(std::optional<int> weekday)
{
    const std::optional<ScheduleFrequency> frequency = m_frequency;
    if (frequency == ScheduleFrequency::weekly) {
        DialogRoute *route = WeekdayPickerCore::show(this, weekday);
        m_dialogs.append(route);
        connect(route, &DialogRoute::finished, this, [this](const QVariant &result) {
            const QVariantMap chosen = result.toMap();
            // An empty map means nothing was chosen. The frequency is checked again because it may
            // have changed while the dialog was open, and a weekday name would no longer fit.
            if (chosen.isEmpty() || m_frequency != ScheduleFrequency::weekly)
                return;
            m_date = chosen.value(QStringLiteral("date")).toDateTime().date();
            m_dateText.setText(chosen.value(QStringLiteral("weekday")).toString());
            refresh();
        });
        return;
    }
    DialogRoute *route = DatePickerCore::show(this, m_date.value_or(QDate::currentDate()), QDate(2023, 1, 1),
                                              QDate(2100, 1, 1));
    m_dialogs.append(route);
    connect(route, &DialogRoute::finished, this, [this](const QVariant &result) {
        if (!result.isValid() || !result.toDate().isValid())
            return;
        // The value is set before the text, because a text change calls refresh(), which should
        // already see the new date.
        m_date = result.toDate();
        m_dateText.setText(dateTextOf(*m_date, m_frequency));
        refresh();
    });
}

void TaskFormPage::openTimePicker(QTime initial)
{
    DialogRoute *route = TimePickerCore::show(this, {.initial = initial,
                                                     .helpText = QStringLiteral("Selecione um Horário"),
                                                     .cancelText = QStringLiteral("Cancelar"),
                                                     .entryModeSwitch = false});
    m_dialogs.append(route);
    connect(route, &DialogRoute::finished, this, [this](const QVariant &result) {
        if (!result.isValid() || !result.toTime().isValid())
            return;
        m_time = result.toTime();
        m_timeText.setText(m_time->toString(QStringLiteral("HH:mm")));
        refresh();
    });
}

TaskValues TaskFormPage::values(bool withMinutes) const
{
    TaskValues v{m_event, m_frequency, m_date, m_time, std::nullopt};
    // Text left in the minutes field from an earlier choice is not passed on with another event.
    if (withMinutes && m_event == ScheduleEvent::minutesTest)
        v.minutes = minutesOf(m_minutesText.text());
    return v;
}

void TaskFormPage::clearForm()
{
    // The values go first: clearing a text can trigger refresh(), which must not draw the old
    // values.
    m_frequency.reset();
    m_event.reset();
    m_date.reset();
    m_time.reset();
    m_dateText.clear();
    m_timeText.clear();
    m_minutesText.clear();
    refresh();
}

ButtonCore *TaskFormPage::button(const QString &label, bool filled, std::function<void()> onPressed,
                                 const QString &icon)
{
    return new ButtonCore({.label = label,
                           .onPressed = std::move(onPressed),
                           .icon = icon,
                           .type = filled ? ButtonType::filled : ButtonType::outline});
}
