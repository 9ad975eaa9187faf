/*
 * Computes run dates of repeating tasks by adding calendar days or months in local time. Monthly
 * dates pass through monthly() and onMonthDay(), which lower the day to fit the month. A day that
 * the resulting date cannot express is written into its milliseconds by storedMonthly() and read
 * back by monthDayOf().
 */
#include "app/utils/task_date_step.h"

#include <algorithm>

int TaskDateStep::monthDay(const QDate &date)
{
    // 30 April gives 31, so the next run is 31 May rather than 30 May.
    return date.day() == date.daysInMonth() ? 31 : date.day();
}

int TaskDateStep::monthDayOf(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const int marked = local.time().msec();
    // Only 28 to 30 marks a day, and only on a month's last day that is not
    // past it; a run's own seconds are no mark.
    if (day.day() == day.daysInMonth() && local.time().second() == 0 && marked >= 28 && marked <= 30
        && marked >= day.day())
        return marked;
    return monthDay(day);
}

QDateTime TaskDateStep::keepingMonthDay(const QDateTime &date, int day)
{
    const QDateTime local = date.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), 0, day), Qt::LocalTime);
}

QDateTime TaskDateStep::storedMonthly(const QDateTime &date, int day)
{
    // For day 30, a run on 30 April would read back as 31, so it is marked; for day 31 it is left
    // plain.
    return monthDay(date.toLocalTime().date()) == day ? date : keepingMonthDay(date, day);
}

QDateTime TaskDateStep::monthlyNotBefore(const QDateTime &base, int day, const QDateTime &now)
{
    // This also clears a mark in the milliseconds of `base`, so the day to keep comes from `day`
    // alone.
    const QDateTime first = wholeMinute(base);
    QDateTime next = monthly(first, day, 0);
    if (next < now) {
        // A first guess from the distance, then single months.
        int count = std::max(1, (now.date().year() - first.date().year()) * 12 + now.date().month()
                                    - first.date().month() - 1);
        // From 31 January to 10 May the count starts at 5 - 1 - 1 = 3, giving 30 April; one more
        // step gives 31 May.
        next = monthly(first, day, count);
        while (next < now)
            next = monthly(first, day, ++count);
    }
    return storedMonthly(next, day);
}

QDate TaskDateStep::onMonthDay(const QDate &date, int day)
{
    const QDate first(date.year(), date.month(), 1);
    return first.addDays(std::clamp(day, 1, first.daysInMonth()) - 1);
}

QDateTime TaskDateStep::monthly(const QDateTime &base, int day, int count)
{
    // Months are added to the 1st, which exists in every month, so addMonths() cannot shorten the
    // day first.
    const QDate first = QDate(base.date().year(), base.date().month(), 1).addMonths(count);
    return QDateTime(onMonthDay(first, day), base.time(), base.timeSpec());
}

std::optional<QDateTime> TaskDateStep::step(const QDateTime &base, ScheduleFrequency frequency, int count)
{
    switch (frequency) {
    case ScheduleFrequency::daily:
        return base.addDays(count);
    case ScheduleFrequency::weekly:
        // The 64-bit factor keeps the product from overflowing int.
        return base.addDays(7LL * count);
    case ScheduleFrequency::monthly:
        return monthly(base, monthDay(base.date()), count);
    case ScheduleFrequency::once:
    case ScheduleFrequency::immediately:
        break;
    }
    return std::nullopt;
}

QDateTime TaskDateStep::wholeMinute(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()), Qt::LocalTime);
}

std::optional<QDateTime> TaskDateStep::notBefore(const QDateTime &base, ScheduleFrequency frequency,
                                                 const QDateTime &now)
{
    if (frequency == ScheduleFrequency::immediately)
        return std::nullopt;
    const QDateTime first = wholeMinute(base);
    if (frequency == ScheduleFrequency::once || first >= now)
        return first;
    // A monthly task moved onto a shorter month's end keeps its own day.
    if (frequency == ScheduleFrequency::monthly)
        return monthlyNotBefore(first, monthDay(first.date()), now);
    // A first guess from the distance, then single steps: daylight-saving
    // days are not of equal length.
    const qint64 days = first.daysTo(now);
    int count = 1;
    if (frequency == ScheduleFrequency::daily)
        count = int(std::max<qint64>(1, days));
    else
        count = int(std::max<qint64>(1, days / 7));
    // Only daily and weekly reach this line, so step() has a value. Weekly, 19 days late: 19 / 7 =
    // 2 steps fall short, and the loop takes the third.
    QDateTime next = *step(first, frequency, count);
    while (next < now)
        next = *step(first, frequency, ++count);
    return next;
}
