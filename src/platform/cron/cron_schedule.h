#pragma once

#include "platform/cron/cron_field.h"
#include "platform/cron/cron_wall_time.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// When a cron job runs: optional fields for seconds (0-59), minutes (0-59),
// hours (0-23), day of month (1-31), month (1-12) and weekday (1 Monday to
// 7 Sunday). A field that is not given matches every value.
//
// Build one from values with designated initialisers:
//     CronSchedule{.seconds = CronField::every(1)}
//     CronSchedule{.minutes = CronField::value(30), .hours = CronField::value(10)}
// or from text with parse(): six blank-separated fields in the order above,
// "-" for a field that is not given. The first field is the seconds:
// "*/1 - - - - -" is every second, "- 30 10 - - 1" Mondays at 10:30.
struct CronSchedule {
    std::optional<CronField> seconds = std::nullopt;
    std::optional<CronField> minutes = std::nullopt;
    std::optional<CronField> hours = std::nullopt;
    std::optional<CronField> dayOfMonth = std::nullopt;
    std::optional<CronField> month = std::nullopt;
    std::optional<CronField> weekday = std::nullopt;

    // Throws std::invalid_argument on a malformed text or a value out of range.
    static CronSchedule parse(const QString &text);
    QString toString() const;

    // Throws std::invalid_argument when a single value lies outside its field's range.
    void validate() const;

    // Every given field matches the date and time fields of `time`, read as
    // local wall-clock time.
    bool matches(const QDateTime &time) const;
    bool matches(const CronWallTime &time) const;

    // The job needs ticks on every second rather than once a minute.
    bool needsSecondTicks() const;

    // The period a run belongs to: the local time cut down to the unit of the
    // finest given field (the minute when none is given). A job runs at most
    // once per period. Comparable, larger is later in local wall-clock terms.
    qint64 periodKey(const QDateTime &time) const;
    qint64 periodKey(const CronWallTime &time) const;

    // The shortest real time between two distinct periods in which the job
    // can run; used to refuse a run after the wall clock went backwards.
    std::chrono::milliseconds shortestInterval() const;

    bool operator==(const CronSchedule &) const = default;
};
