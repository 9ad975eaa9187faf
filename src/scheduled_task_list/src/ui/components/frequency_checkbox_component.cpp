#include "scheduled_task_list/src/ui/components/frequency_checkbox_component.h"

#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"

#include <QVBoxLayout>

FrequencyCheckboxComponent::FrequencyCheckboxComponent(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_heading(new FormHeading(QStringLiteral("Frequência"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_heading);
    for (const ScheduleFrequency frequency : ScheduleFrequency::values()) {
        auto *box = new CheckboxWithLabelCore({.label = frequency.label()}, this);
        m_boxes[frequency] = box;
        layout->addWidget(box);
    }
    layout->addStretch(1);
    apply();
}

void FrequencyCheckboxComponent::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void FrequencyCheckboxComponent::apply()
{
    for (const ScheduleFrequency frequency : ScheduleFrequency::values()) {
        const auto onTap = m_props.onTap;
        m_boxes[frequency]->setProps({
            .onChanged = [onTap, frequency](bool) {
                if (onTap)
                    onTap(frequency);
            },
            .value = m_props.frequency == frequency,
            .label = frequency.label(),
            .enabled = frequency != ScheduleFrequency::immediately || m_props.offersImmediately,
        });
    }
}
