#pragma once

#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// What the task form holds when the user confirms it: the action, the
// frequency, the chosen day (none for daily and immediate tasks), the chosen
// time of day and, for a minutes test, its minutes.
struct TaskValues {
    std::optional<ScheduleEvent> event;
    std::optional<ScheduleFrequency> frequency;
    std::optional<QDate> date;
    std::optional<QTime> time;
    std::optional<int> minutes;

    // The chosen day (today when none) at the chosen hour and minute; none
    // without a time.
    std::optional<QDateTime> chosenMoment(const QDate &today) const
    {
        if (!time)
            return std::nullopt;
        return QDateTime(date.value_or(today), QTime(time->hour(), time->minute()), Qt::LocalTime);
    }

    bool isBeep() const
    {
        return event && (*event == ScheduleEvent::enableBeep || *event == ScheduleEvent::disableBeep);
    }

    bool operator==(const TaskValues &) const = default;
};
