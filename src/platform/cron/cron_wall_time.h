#pragma once

#include <QDateTime>

// The fields of a local wall-clock time that cron schedules look at. Built
// from local wall-clock milliseconds by integer arithmetic, so a tick costs
// no date object and no calendar lookups.
struct CronWallTime {
    int year = 1970;
    int month = 1;     // 1-12
    int day = 1;       // 1-31
    int hour = 0;      // 0-23
    int minute = 0;    // 0-59
    int second = 0;    // 0-59
    int dayOfWeek = 4; // 1 Monday to 7 Sunday

    // `localMs`: milliseconds since the epoch as read on the local wall
    // clock (the instant plus the zone's offset), proleptic Gregorian.
    static constexpr CronWallTime fromLocalMs(qint64 localMs)
    {
        constexpr qint64 dayMs = 86400000;
        qint64 days = localMs / dayMs;
        qint64 ofDay = localMs % dayMs;
        if (ofDay < 0) {
            ofDay += dayMs;
            --days;
        }
        CronWallTime wall;
        wall.hour = int(ofDay / 3600000);
        wall.minute = int(ofDay / 60000 % 60);
        wall.second = int(ofDay / 1000 % 60);
        // 1970-01-01 was a Thursday.
        qint64 weekday = (days + 3) % 7;
        if (weekday < 0)
            weekday += 7;
        wall.dayOfWeek = int(weekday) + 1;
        // Days to civil date, counted in 400-year eras from 0000-03-01.
        const qint64 z = days + 719468;
        const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
        const qint64 dayOfEra = z - era * 146097;
        const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
        wall.day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
        wall.month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
        wall.year = int(yearOfEra + era * 400 + (wall.month <= 2 ? 1 : 0));
        return wall;
    }

    // The fields of `time` as its own zone or offset reads them.
    static CronWallTime fromDateTime(const QDateTime &time)
    {
        const QDate date = time.date();
        const QTime clock = time.time();
        return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second(),
                date.dayOfWeek()};
    }

    bool operator==(const CronWallTime &) const = default;
};
