#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <functional>
#include <map>
#include <optional>

class BeepCheckboxes;
class CheckboxWithLabelCore;
class FormHeading;
class GetStatusService;

// The "Evento" column: the three computer and UPS shutdown actions the form
// offers, then the beeper actions. Nothing is enabled before a frequency.
class EventCheckboxComponent : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::optional<ScheduleEvent> event;
        std::optional<ScheduleFrequency> frequency;
        std::function<void(ScheduleEvent)> onTap;
    };

    EventCheckboxComponent(Props props, GetStatusService *status, QWidget *parent = nullptr);

    void setProps(Props props);
    CheckboxWithLabelCore *checkbox(ScheduleEvent event) const { return m_boxes.at(event); }
    BeepCheckboxes *beep() const { return m_beep; }
    FormHeading *heading() const { return m_heading; }

    static const QList<ScheduleEvent> &offered();

private:
    void apply();

    Props m_props;
    FormHeading *m_heading;
    std::map<ScheduleEvent::Value, CheckboxWithLabelCore *> m_boxes;
    BeepCheckboxes *m_beep;
};
