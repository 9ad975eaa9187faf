#pragma once

#include "app/utils/schedule_frequency.h"

#include <QDateTime>

#include <optional>

struct DateTimeExtension {
    // The next run of a periodic task: a day or a week later (as 24-hour
    // multiples), or the same day of the next month (the last day when it is
    // the last day, the calendar's carry when the next month is shorter).
    // Once and immediately have no next run.
    static std::optional<QDateTime> reschedule(const QDateTime &date, ScheduleFrequency frequency);
};
