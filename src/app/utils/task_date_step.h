#pragma once

#include "app/utils/schedule_frequency.h"

#include <QDateTime>

#include <optional>

// The calendar steps of a repeating task, shared by the task screens and the
// core. Daily and weekly steps add calendar days, so the wall-clock time
// survives a daylight-saving change; a monthly step keeps the day of the
// month, taking the month's last day when the month is shorter, and a task
// on a month's last day stays on the last day. Steps are always counted from
// the first date, so a clamped day (29 February) does not stay clamped.
struct TaskDateStep {
    // `count` steps of the frequency after `base`; none for one-off and
    // immediate tasks.
    static std::optional<QDateTime> step(const QDateTime &base, ScheduleFrequency frequency, int count = 1);

    // The date a task is stored with: `base` at its whole minute (seconds and
    // milliseconds zero), moved on by whole steps until it is not before
    // `now`. A one-off task keeps its minute, even in the past (the caller
    // refuses it); an immediate task has none.
    static std::optional<QDateTime> notBefore(const QDateTime &base, ScheduleFrequency frequency,
                                              const QDateTime &now);

    // `date` at its whole minute, in local time.
    static QDateTime wholeMinute(const QDateTime &date);

    // The day of the month a monthly step keeps: the day of `date`, or 31
    // when `date` is the last day of its month (it stays on the month's end).
    static int monthDay(const QDate &date);

    // The day of the month a monthly task with `date` keeps. A task on the
    // 28th to 30th whose next run falls on a month's last day (28 February,
    // 30 April) carries its day in the milliseconds of that date (see
    // keepingMonthDay; the row keeps it in a column of its own,
    // ScheduledTaskDate): the date then shows the next run, and the day it
    // stands for survives a restart. Any other date: monthDay.
    static int monthDayOf(const QDateTime &date);

    // `date` (a month's last day, at a whole minute) marked as the run of a
    // task on `day`, which the month was too short for or just long enough.
    static QDateTime keepingMonthDay(const QDateTime &date, int day);

    // The date a monthly task on `day` is stored with for its run at `date`:
    // marked (keepingMonthDay) when that run falls on a month's last day that
    // would otherwise read back as another day, else `date` itself.
    static QDateTime storedMonthly(const QDateTime &date, int day);

    // As notBefore for a monthly task that keeps `day`, which need not be
    // the day of `base` (a row shown on 28 February for the 30th); the
    // result is stored as storedMonthly says.
    static QDateTime monthlyNotBefore(const QDateTime &base, int day, const QDateTime &now);

    // `day` in the month of `date`, lowered to the end of a shorter month.
    static QDate onMonthDay(const QDate &date, int day);

    // `count` months after `base` on `day` of the month (see onMonthDay), at
    // the time of `base`. A job that knows its own day uses this rather than
    // step(): a date lowered to 29 February still means the 30th in March.
    static QDateTime monthly(const QDateTime &base, int day, int count);
};
