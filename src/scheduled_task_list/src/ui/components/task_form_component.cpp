#include "scheduled_task_list/src/ui/components/task_form_component.h"

#include "app/core/ui/controls/text_field_core.h"
#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"
#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"

#include <QGridLayout>
#include <QVBoxLayout>

TaskFormComponent::TaskFormComponent(Props props, TextController *date, TextController *time,
                                     TextController *minutes, GetStatusService *status, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_dateText(date), m_timeText(time), m_minutesText(minutes)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_frequencies = new FrequencyCheckboxComponent({}, this);

    m_dateTime = new QWidget(this);
    auto *column = new QVBoxLayout(m_dateTime);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_dateTimeHeading = new FormHeading(QStringLiteral("Data e Hora"), m_dateTime);
    m_date = new TextFieldCore({.label = QStringLiteral("Selecione uma Data")}, m_dateTime);
    m_time = new TextFieldCore({.label = QStringLiteral("Selecione um Horário")}, m_dateTime);
    column->addWidget(m_dateTimeHeading);
    column->addWidget(m_date);
    column->addWidget(m_time);
    column->addStretch(1);

    m_events = new EventCheckboxComponent({}, status, this);
    m_minutes = new TextFieldCore({.label = QStringLiteral("Minutos")}, nullptr);
    m_tests = new EventTestCheckboxComponent({}, m_minutes, this);
    apply();
    place();
}

void TaskFormComponent::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void TaskFormComponent::rebuild()
{
    if (m_grid) {
        apply();
        place();
    }
    KitWidget::rebuild();
}

void TaskFormComponent::place()
{
    // Four columns side by side in a wide window; two rows of two below, so
    // that no label or field is cut.
    const int columns = tier() == WidthTier::wide ? 4 : 2;
    if (columns == m_columns)
        return;
    m_columns = columns;
    QWidget *pieces[] = {m_frequencies, m_dateTime, m_events, m_tests};
    for (QWidget *piece : pieces)
        m_grid->removeWidget(piece);
    for (int i = 0; i < 4; ++i)
        m_grid->addWidget(pieces[i], i / columns, i % columns, Qt::AlignTop);
    m_grid->setHorizontalSpacing(tier() == WidthTier::wide ? 48 : 24);
    m_grid->setVerticalSpacing(32);
}

void TaskFormComponent::apply()
{
    const bool wide = tier() == WidthTier::wide;
    // Wide enough for the longest label ("Selecione um dia da semana") and
    // its icon.
    const int fieldWidth = wide ? 360 : 260;
    const auto behaviour = m_props.labelsAbove ? std::optional(FloatingLabelBehavior::always) : std::nullopt;
    m_frequencies->setProps({m_props.frequency, m_props.offersImmediately, m_props.onFrequency});
    m_dateTimeHeading->setDimmed(m_props.dateTimeDimmed);
    m_date->setProps({
        .label = m_props.frequency == ScheduleFrequency::weekly ? QStringLiteral("Selecione um dia da semana")
                                                                : QStringLiteral("Selecione uma Data"),
        .suffixIcon = QStringLiteral("assets/icons/calendar.svg"),
        .controller = m_dateText,
        .onTap = m_props.onDateTap,
        .readOnly = true,
        .enabled = m_props.dateEnabled,
        .floatingLabelBehavior = behaviour,
        .width = fieldWidth,
        .mouseCursor = Qt::PointingHandCursor,
    });
    m_time->setProps({
        .label = QStringLiteral("Selecione um Horário"),
        .suffixIcon = QStringLiteral("assets/icons/clock.svg"),
        .controller = m_timeText,
        .onTap = m_props.onTimeTap,
        .readOnly = true,
        .enabled = m_props.timeEnabled,
        .floatingLabelBehavior = behaviour,
        .width = fieldWidth,
        .mouseCursor = Qt::PointingHandCursor,
    });
    m_minutes->setProps({
        .label = QStringLiteral("Minutos"),
        .keyboardType = KeyboardType::number,
        .inputFormatters = {TextInputFormatters::digitsOnly(), TextInputFormatters::lengthLimit(2)},
        .controller = m_minutesText,
        .enabled = m_props.event == ScheduleEvent::minutesTest,
        .width = wide ? 105 : 78,
    });
    m_events->setProps({m_props.event, m_props.frequency, m_props.onEvent});
    m_tests->setProps({m_props.event, m_props.frequency, m_props.onEvent});
}
