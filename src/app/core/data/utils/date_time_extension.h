#pragma once

#include "app/utils/schedule_frequency.h"

#include <QDateTime>

#include <optional>

struct DateTimeExtension {
    // The next run of a periodic task: one step of TaskDateStep (a calendar
    // day or week later, or the same day of the next month, the month's last
    // day when it is shorter or when the date is a last day). Once and
    // immediately have no next run.
    static std::optional<QDateTime> reschedule(const QDateTime &date, ScheduleFrequency frequency);
};
