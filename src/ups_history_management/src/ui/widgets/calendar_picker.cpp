/*
 * Joins a read-only text field to one of two pickers, chosen by the weekday mode in the props. A
 * tap opens the dialog, its finished signal turns the answer into a date-time, and that goes to
 * the owner's callback. The props stay the source of what is shown: syncField rewrites text,
 * label, width and highlight from them and from the tier. The field, its text controller and the
 * dialog pointer are shared by these steps.
 */
#include "ups_history_management/src/ui/widgets/calendar_picker.h"

#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/dialog_route.h"

#include <QVBoxLayout>

CalendarPicker::CalendarPicker(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    // The clock is called without a null check later, so an empty one is replaced here.
    if (!m_props.clock)
        m_props.clock = [] { return QDateTime::currentDateTime(); };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new TextFieldCore({.suffixIcon = QStringLiteral("assets/icons/calendar.svg"),
                                 .controller = &m_text,
                                 .onTap = [this] { showDatePicker(); },
                                 .readOnly = true},
                                this);
    layout->addWidget(m_field);
    syncField();
}

CalendarPicker::~CalendarPicker()
{
    // An open dialog is closed with its field; m_dialog is a QPointer, so one already deleted
    // reads as null.
    if (m_dialog && !m_dialog->isClosed())
        m_dialog->close();
}

void CalendarPicker::setProps(Props props)
{
    // Props without a clock inherit the current one, which keeps the constructor's promise that it
    // is callable.
    if (!props.clock)
        props.clock = m_props.clock;
    m_props = std::move(props);
    syncField();
}

QString CalendarPicker::textFor(const std::optional<QDateTime> &date, bool weekdayMode)
{
    if (!date)
        return {};
    // Qt counts Monday as 1 and Sunday as 7, so the remainder gives Monday index 1 and Sunday
    // index 0.
    if (weekdayMode)
        return WeekdayPickerCore::weekdayNames().at(date->date().dayOfWeek() % 7);
    return date->toString(QStringLiteral("dd/MM/yyyy"));
}

void CalendarPicker::syncField()
{
    m_text.setText(textFor(m_props.date, m_props.weekdayMode));
    TextFieldCore::Props props = m_field->props();
    props.label = m_props.weekdayMode ? QStringLiteral("Selecione um dia da semana") : QStringLiteral("Selecione uma Data");
    props.enabled = m_props.enabled;
    props.active = m_highlighted;
    props.width = fromMedium() ? 250 : 200;
    m_field->setProps(std::move(props));
}

void CalendarPicker::rebuild()
{
    syncField();
    KitWidget::rebuild();
}

void CalendarPicker::showDatePicker()
{
    // A second tap while a dialog is open must not stack another one.
    if (!m_props.enabled || (m_dialog && !m_dialog->isClosed()))
        return;
    m_highlighted = true;
    syncField();
    // Mode and clock are copied because setProps may replace them while the dialog is open; the
    // answer must be read in the mode it was asked in.
    const bool weekdayMode = m_props.weekdayMode;
    const Clock clock = m_props.clock;
    if (weekdayMode) {
        const std::optional<int> weekday =
            m_props.date ? std::optional<int>(m_props.date->date().dayOfWeek()) : std::nullopt;
        m_dialog = WeekdayPickerCore::show(this, weekday, clock);
    } else {
        const QDate today = clock().date();
        m_dialog = DatePickerCore::show(this, m_props.date ? m_props.date->date() : today, QDate(2023, 1, 1),
                                        QDate(2100, 1, 1), [clock] { return clock().date(); });
    }
    connect(m_dialog, &DialogRoute::finished, this, [this, weekdayMode](const QVariant &result) {
        // Stays empty when the dialog gives no usable answer, and then the callback is not run.
        std::optional<QDateTime> chosen;
        if (weekdayMode) {
            const QVariantMap answer = result.toMap();
            if (!answer.isEmpty()) {
                // The day at the current time of day, on a whole minute.
                const QDateTime at = answer.value(QStringLiteral("date")).toDateTime().toLocalTime();
                chosen = QDateTime(at.date(), QTime(at.time().hour(), at.time().minute()));
            }
        } else if (result.isValid() && result.toDate().isValid()) {
            chosen = QDateTime(result.toDate(), QTime(0, 0));
        }
        if (chosen) {
            m_text.setText(textFor(chosen, weekdayMode));
            if (m_props.onChanged)
                m_props.onChanged(*chosen);
        }
        // syncField also rewrites the text from m_props.date, so a new choice stays visible only
        // if onChanged has led to setProps with that date.
        m_highlighted = false;
        syncField();
    });
}
