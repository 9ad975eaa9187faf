/*
 * Joins a read-only field to the kit's time dialog. A tap highlights the field and opens the
 * dialog; its result is cut to the minute and passed to the owner's callback, after which the
 * field is synchronised with the props again. The owner therefore has to return the choice through
 * setProps for it to stay visible.
 */
#include "ups_history_management/src/ui/widgets/export_time_picker.h"

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/popups/dialog_route.h"

#include <QVBoxLayout>

namespace UpsHistoryManagement {

TimePickerCore::TimePickerCore(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    // Guarantees a callable clock, which showTimePicker relies on.
    if (!m_props.clock)
        m_props.clock = [] { return QDateTime::currentDateTime(); };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new TextFieldCore({.label = QStringLiteral("Selecione um Horário"),
                                 .suffixIcon = QStringLiteral("assets/icons/clock.svg"),
                                 .controller = &m_text,
                                 .onTap = [this] { showTimePicker(); },
                                 .readOnly = true},
                                this);
    layout->addWidget(m_field);
    syncField();
}

TimePickerCore::~TimePickerCore()
{
    // Takes an open dialog down together with the field that it would answer to.
    if (m_dialog && !m_dialog->isClosed())
        m_dialog->close();
}

void TimePickerCore::setProps(Props props)
{
    // Keeps the clock in use when the new props bring none.
    if (!props.clock)
        props.clock = m_props.clock;
    m_props = std::move(props);
    syncField();
}

void TimePickerCore::syncField()
{
    // Without a date the field is emptied, so the dialog's start time is never shown as if chosen.
    m_text.setText(m_props.date ? m_props.date->toString(QStringLiteral("HH:mm")) : QString());
    TextFieldCore::Props props = m_field->props();
    props.enabled = m_props.enabled;
    props.active = m_highlighted;
    props.width = fromMedium() ? 250 : 200;
    m_field->setProps(std::move(props));
}

void TimePickerCore::rebuild()
{
    syncField();
    KitWidget::rebuild();
}

void TimePickerCore::showTimePicker()
{
    // Ignores taps while disabled or while an earlier dialog is still open.
    if (!m_props.enabled || (m_dialog && !m_dialog->isClosed()))
        return;
    m_highlighted = true;
    syncField();
    const QTime now = m_props.clock().time();
    // The leading :: selects the global class; inside this namespace the plain name means this
    // widget.
    m_dialog = ::TimePickerCore::show(this, {.initial = QTime(now.hour(), now.minute()),
                                             .helpText = QStringLiteral("Selecione um Horário"),
                                             .cancelText = QStringLiteral("Cancelar"),
                                             .entryModeSwitch = false});
    connect(m_dialog, &DialogRoute::finished, this, [this](const QVariant &result) {
        // A result that is no valid time changes nothing and skips onChanged; the highlight is
        // still cleared below.
        if (result.isValid() && result.toTime().isValid()) {
            const QTime chosen = result.toTime();
            const QTime minute(chosen.hour(), chosen.minute());
            m_text.setText(minute.toString(QStringLiteral("HH:mm")));
            if (m_props.onChanged)
                m_props.onChanged(minute);
        }
        m_highlighted = false;
        syncField();
    });
}

} // namespace UpsHistoryManagement
