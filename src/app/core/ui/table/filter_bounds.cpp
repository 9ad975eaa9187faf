/*
 * Puts a date together with an hour and a minute, then snaps the result to the first or last
 * instant of that minute. The initial and pick functions all end in atStartOfMinute() or
 * atEndOfMinute(), whichever part was given. No state is kept, so the caller stores each result
 * and passes it back in with the next pick.
 */
#include "app/core/ui/table/filter_bounds.h"

namespace FilterBounds {

namespace {
// Seconds and milliseconds stay as they were; the callers snap them afterwards.
QDateTime withHourMinute(const QDateTime &value, int hour, int minute)
{
    return QDateTime(value.date(), QTime(hour, minute, value.time().second(), value.time().msec()));
}
} // namespace

QDateTime atStartOfMinute(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute(), 0, 0));
}

QDateTime atEndOfMinute(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute(), 59, 999));
}

Bound initialStart(const Bound &startDate, const std::optional<QTime> &startTime)
{
    if (!startDate)
        return std::nullopt;
    const QTime t = startTime.value_or(QTime(0, 0));
    return atStartOfMinute(withHourMinute(*startDate, t.hour(), t.minute()));
}

Bound initialEnd(const Bound &endDate, const std::optional<QTime> &endTime)
{
    if (!endDate)
        return std::nullopt;
    // An end date without a time becomes 23:59:59.999 of that day.
    const QTime t = endTime.value_or(QTime(23, 59));
    return atEndOfMinute(withHourMinute(*endDate, t.hour(), t.minute()));
}

QDateTime pickStartDate(const Bound &start, QDate date)
{
    const QTime t = start ? start->time() : QTime(0, 0);
    return atStartOfMinute(QDateTime(date, t));
}

QDateTime pickEndDate(const Bound &end, QDate date)
{
    const QTime t = end ? end->time() : QTime(23, 59);
    return atEndOfMinute(QDateTime(date, t));
}

QDateTime pickStartTime(const Bound &start, QTime time, const QDateTime &now)
{
    return atStartOfMinute(withHourMinute(start.value_or(now), time.hour(), time.minute()));
}

QDateTime pickEndTime(const Bound &end, QTime time, const QDateTime &now)
{
    // Without an end bound the date comes from `now`: picking 18:15 gives that day at
    // 18:15:59.999.
    return atEndOfMinute(withHourMinute(end.value_or(now), time.hour(), time.minute()));
}

} // namespace FilterBounds
