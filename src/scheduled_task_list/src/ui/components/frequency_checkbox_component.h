#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/schedule_frequency.h"

#include <functional>
#include <map>
#include <optional>

class CheckboxWithLabelCore;
class FormHeading;

// The "Frequência" column: one checkbox per frequency, the page's current
// one checked. "Imediatamente" is offered only on the new-task page.
class FrequencyCheckboxComponent : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::optional<ScheduleFrequency> frequency;
        bool offersImmediately = true;
        std::function<void(ScheduleFrequency)> onTap;
    };

    explicit FrequencyCheckboxComponent(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    CheckboxWithLabelCore *checkbox(ScheduleFrequency frequency) const { return m_boxes.at(frequency); }
    FormHeading *heading() const { return m_heading; }

private:
    void apply();

    Props m_props;
    FormHeading *m_heading;
    std::map<ScheduleFrequency::Value, CheckboxWithLabelCore *> m_boxes;
};
