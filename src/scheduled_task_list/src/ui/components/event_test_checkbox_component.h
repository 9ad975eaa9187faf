#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <functional>
#include <map>
#include <optional>

class CheckboxWithLabelCore;
class FormHeading;
class InfoIcon;

// The "Evento de teste" column: the three battery tests, the minutes field
// (built by the page) beside the minutes test. Battery tests cannot be
// scheduled daily: the column is then dimmed and says why on hover.
class EventTestCheckboxComponent : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::optional<ScheduleEvent> event;
        std::optional<ScheduleFrequency> frequency;
        std::function<void(ScheduleEvent)> onTap;
    };

    static inline const QString dailyNote =
        QStringLiteral("Testes de bateria não podem ser agendados na frequência diária.");

    // `minutesField` is taken over.
    EventTestCheckboxComponent(Props props, QWidget *minutesField, QWidget *parent = nullptr);

    void setProps(Props props);
    CheckboxWithLabelCore *checkbox(ScheduleEvent event) const { return m_boxes.at(event); }
    FormHeading *heading() const { return m_heading; }
    InfoIcon *dailyInfo() const { return m_dailyInfo; }

    static const QList<ScheduleEvent> &offered();

private:
    void apply();

    Props m_props;
    FormHeading *m_heading;
    InfoIcon *m_dailyInfo;
    std::map<ScheduleEvent::Value, CheckboxWithLabelCore *> m_boxes;
};
