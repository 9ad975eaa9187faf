#pragma once

#include "app/core/data/utils/sql_condition.h"
#include "app/utils/schedule_frequency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Where a task's date is stored. date_time holds the whole minute it runs
// at, so that UNIQUE on it allows one task per minute; month_day the day of
// the month a monthly task keeps (31 for a month's last day), which its
// date alone does not tell once it stands on a shorter month's end (a task
// on the 30th shown on 28 February). A file not yet given month_day keeps
// that day in date_time's milliseconds, as it always did.
struct ScheduledTaskDate {
    QString dateText;
    // NULL for a task that keeps no day; none on a file without the column.
    std::optional<QVariant> monthDay;

    // How `date` (its day marked as TaskDateStep::storedMonthly marks it)
    // is stored for a task of `frequency` in a file of `schemaVersion`.
    static ScheduledTaskDate of(const QDateTime &date, ScheduleFrequency frequency, int schemaVersion);
    // The date a row stands for, marked with the day of its month_day
    // (null, or missing from an older file: date_time as it is).
    static QDateTime read(const QDateTime &dateTime, const QVariant &monthDay);
};

// The insert of a scheduled_tasks row.
struct ScheduledTasksSql {
    // `date.dateText` is a date-time text; its date and time parts become
    // date_time.
    static SqlStatement add(const ScheduledTaskDate &date, const QString &events, const QString &frequency);
};
