#include "scheduled_task_list/src/ui/components/event_test_checkbox_component.h"

#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "scheduled_task_list/src/ui/components/form_heading.h"
#include "scheduled_task_list/src/ui/widgets/info_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString labelOf(ScheduleEvent event)
{
    switch (event) {
    case ScheduleEvent::quickTest: return QStringLiteral("Testar bateria por 10 segundos");
    case ScheduleEvent::minutesTest: return QStringLiteral("Testar bateria por:");
    default: break;
    }
    return QStringLiteral("Testar bateria até autonomia baixa");
}

} // namespace

const QList<ScheduleEvent> &EventTestCheckboxComponent::offered()
{
    static const QList<ScheduleEvent> events = {ScheduleEvent::quickTest, ScheduleEvent::minutesTest,
                                                ScheduleEvent::lowBatteryTest};
    return events;
}

EventTestCheckboxComponent::EventTestCheckboxComponent(Props props, QWidget *minutesField, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(8);
    m_heading = new FormHeading(QStringLiteral("Evento de teste"), top);
    m_dailyInfo = new InfoIcon(QString(), dailyNote, top);
    topLayout->addWidget(m_heading);
    topLayout->addWidget(m_dailyInfo);
    topLayout->addStretch(1);
    layout->addWidget(top);
    for (const ScheduleEvent event : offered()) {
        auto *box = new CheckboxWithLabelCore({.label = labelOf(event)}, nullptr);
        m_boxes[event] = box;
        if (event == ScheduleEvent::minutesTest && minutesField) {
            auto *line = new QWidget(this);
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(8);
            box->setParent(line);
            minutesField->setParent(line);
            lineLayout->addWidget(box);
            lineLayout->addWidget(minutesField, 0, Qt::AlignVCenter);
            lineLayout->addStretch(1);
            layout->addWidget(line);
        } else {
            box->setParent(this);
            layout->addWidget(box);
        }
    }
    layout->addStretch(1);
    apply();
}

void EventTestCheckboxComponent::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void EventTestCheckboxComponent::apply()
{
    const bool daily = m_props.frequency == ScheduleFrequency::daily;
    const bool enabled = m_props.frequency.has_value() && !daily;
    m_heading->setDimmed(!enabled);
    m_dailyInfo->setVisible(daily);
    const auto onTap = m_props.onTap;
    for (const ScheduleEvent event : offered()) {
        m_boxes[event]->setProps({
            .onChanged = [onTap, event](bool) {
                if (onTap)
                    onTap(event);
            },
            .value = m_props.event == event,
            .label = labelOf(event),
            .enabled = enabled,
        });
    }
}
