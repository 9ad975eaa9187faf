#include "scheduled_task_list/src/ui/components/event_checkbox_component.h"

#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"

#include <QVBoxLayout>

const QList<ScheduleEvent> &EventCheckboxComponent::offered()
{
    static const QList<ScheduleEvent> events = {ScheduleEvent::shutdownPC, ScheduleEvent::shutdownPCAndNobreak,
                                                ScheduleEvent::shutdownPCAndRestartNobreak};
    return events;
}

EventCheckboxComponent::EventCheckboxComponent(Props props, GetStatusService *status, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_heading(new FormHeading(QStringLiteral("Evento"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_heading);
    for (const ScheduleEvent event : offered()) {
        auto *box = new CheckboxWithLabelCore({.label = event.label()}, this);
        m_boxes[event] = box;
        layout->addWidget(box);
    }
    m_beep = new BeepCheckboxes({}, status, this);
    layout->addWidget(m_beep);
    layout->addStretch(1);
    apply();
}

void EventCheckboxComponent::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void EventCheckboxComponent::apply()
{
    const bool chosen = m_props.frequency.has_value();
    m_heading->setDimmed(!chosen);
    const auto onTap = m_props.onTap;
    for (const ScheduleEvent event : offered()) {
        m_boxes[event]->setProps({
            .onChanged = [onTap, event](bool) {
                if (onTap)
                    onTap(event);
            },
            .value = m_props.event == event,
            .label = event.label(),
            .enabled = chosen,
        });
    }
    m_beep->setProps({m_props.event, m_props.frequency, m_props.onTap});
}
