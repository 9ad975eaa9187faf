#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <functional>
#include <optional>

class EventCheckboxComponent;
class EventTestCheckboxComponent;
class FormHeading;
class FrequencyCheckboxComponent;
class GetStatusService;
class QGridLayout;
class TextController;
class TextFieldCore;

// The form both task pages show: the frequencies, the date and time, the
// shutdown and beeper actions, and the battery tests with their minutes. It
// holds no values: the page passes them in and decides what a click means.
class TaskFormComponent : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::optional<ScheduleFrequency> frequency;
        std::optional<ScheduleEvent> event;
        bool offersImmediately = true;
        bool dateTimeDimmed = false;
        bool dateEnabled = false;
        bool timeEnabled = false;
        bool labelsAbove = false;
        std::function<void(ScheduleFrequency)> onFrequency;
        std::function<void(ScheduleEvent)> onEvent;
        std::function<void()> onDateTap;
        std::function<void()> onTimeTap;
    };

    // The controllers belong to the page; `status` gives the beeper state.
    TaskFormComponent(Props props, TextController *date, TextController *time, TextController *minutes,
                      GetStatusService *status, QWidget *parent = nullptr);

    void setProps(Props props);

    FrequencyCheckboxComponent *frequencies() const { return m_frequencies; }
    EventCheckboxComponent *events() const { return m_events; }
    EventTestCheckboxComponent *tests() const { return m_tests; }
    FormHeading *dateTimeHeading() const { return m_dateTimeHeading; }
    TextFieldCore *dateField() const { return m_date; }
    TextFieldCore *timeField() const { return m_time; }
    TextFieldCore *minutesField() const { return m_minutes; }

protected:
    void rebuild() override;

private:
    void apply();
    void place();

    Props m_props;
    TextController *m_dateText;
    TextController *m_timeText;
    TextController *m_minutesText;
    QGridLayout *m_grid;
    FrequencyCheckboxComponent *m_frequencies;
    QWidget *m_dateTime;
    FormHeading *m_dateTimeHeading;
    TextFieldCore *m_date;
    TextFieldCore *m_time;
    EventCheckboxComponent *m_events;
    TextFieldCore *m_minutes;
    EventTestCheckboxComponent *m_tests;
    int m_columns = 0;
};
