#pragma once

#include <QDateTime>
#include <QTime>

#include <optional>

// The start and end bounds of the filter dialog. A start bound always sits on
// the first instant of its minute and an end bound on the last one, so a
// range picked as "08:00" to "23:59" keeps every row stored from 08:00:00 up
// to 23:59:59.
namespace FilterBounds {

using Bound = std::optional<QDateTime>;

QDateTime atStartOfMinute(const QDateTime &value);
QDateTime atEndOfMinute(const QDateTime &value);

// The bounds the dialog opens with: the given date at the given time, or at
// 00:00 (start) and 23:59 (end) without a time; none without a date.
Bound initialStart(const Bound &startDate, const std::optional<QTime> &startTime);
Bound initialEnd(const Bound &endDate, const std::optional<QTime> &endTime);

// A date picked: the first pick takes 00:00 (start) or 23:59 (end); a later
// one keeps the bound's time of day.
QDateTime pickStartDate(const Bound &start, QDate date);
QDateTime pickEndDate(const Bound &end, QDate date);

// A time picked: the bound (or `now` without one) at that hour and minute.
QDateTime pickStartTime(const Bound &start, QTime time, const QDateTime &now);
QDateTime pickEndTime(const Bound &end, QTime time, const QDateTime &now);

} // namespace FilterBounds
