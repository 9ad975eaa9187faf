#pragma once

#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <QDateTime>

#include <optional>

// One scheduled task as the screens and the task scheduler handle it.
struct TaskModel {
    std::optional<int> id;
    ScheduleEvent event;
    ScheduleFrequency frequency;
    // When it runs next; absent means now.
    std::optional<QDateTime> date;
    // Length of a minutes test; used by no other action.
    std::optional<int> minutes;

    // Absent arguments keep the current value.
    TaskModel copyWith(std::optional<QDateTime> newDate = std::nullopt,
                       std::optional<int> newId = std::nullopt) const
    {
        TaskModel copy = *this;
        if (newDate)
            copy.date = newDate;
        if (newId)
            copy.id = newId;
        return copy;
    }

    bool operator==(const TaskModel &) const = default;
};
