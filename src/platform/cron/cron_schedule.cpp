/*
 * Parses a six-field schedule, tests wall-clock times against it and derives two figures from it:
 * a key naming the period a time falls in, and a lower estimate of the time between runs. parse()
 * validates what it builds; a schedule filled in directly needs its own validate() call. An absent
 * field matches any value but, unlike "*", does not count as given when the finest field is looked
 * for.
 */
#include "platform/cron/cron_schedule.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs from finest to coarsest, the order in which shortestInterval() tries the levels.
enum Level { secondLevel, minuteLevel, hourLevel, dayLevel, monthLevel, yearLevel };

// Both bounds are inclusive; the name appears in the error text.
struct Range {
    const char *name;
    int first;
    int last;
};

constexpr Range secondsRange{"seconds", 0, 59};
constexpr Range minutesRange{"minutes", 0, 59};
constexpr Range hoursRange{"hours", 0, 23};
constexpr Range dayRange{"day of month", 1, 31};
constexpr Range monthRange{"month", 1, 12};
constexpr Range weekdayRange{"weekday", 1, 7};

// Looks at fixed values only: absent fields, "*" and steps of any size pass.
void check(const std::optional<CronField> &field, const Range &range)
{
    if (field && field->kind() == CronField::Kind::value
        && (field->number() < range.first || field->number() > range.last)) {
        throw std::invalid_argument(std::string("cron ") + range.name + " must be between "
                                    + std::to_string(range.first) + " and " + std::to_string(range.last)
                                    + ", not " + std::to_string(field->number()));
    }
}

// Uses the shortest month (28 days) and the shortest year (365 days), so an interval built on them
// is not overestimated by the unit.
std::chrono::milliseconds unitOf(Level level)
{
    switch (level) {
    case secondLevel:
        return 1s;
    case minuteLevel:
        return 1min;
    case hourLevel:
        return 1h;
    case dayLevel:
        return 24h;
    case monthLevel:
        return 28 * 24h;
    case yearLevel:
        return 365 * 24h;
    }
    return 1min;
}

// The smallest distance, in units, between two values a repeating field
// matches, going round the end of its range.
int smallestGap(const CronField &field, const Range &range)
{
    if (field.kind() != CronField::Kind::step)
        return 1;
    std::vector<int> hits;
    for (int v = range.first; v <= range.last; ++v) {
        if (field.matches(v))
            hits.push_back(v);
    }
    if (hits.size() < 2)
        return range.last - range.first + 1;
    int gap = hits.front() + (range.last - range.first + 1) - hits.back();
    for (size_t i = 1; i < hits.size(); ++i)
        gap = std::min(gap, hits[i] - hits[i - 1]);
    return gap;
}

// True for "*" as well as for steps; absent fields and fixed values give false.
bool repeats(const std::optional<CronField> &field)
{
    return field && field->kind() != CronField::Kind::value;
}

} // namespace

CronSchedule CronSchedule::parse(const QString &text)
{
    // Runs of spaces count as one separator, but a tab does not separate fields.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 6)
        throw std::invalid_argument("cron schedule needs six fields (seconds minutes hours day month weekday): \""
                                    + text.toStdString() + '"');
    auto field = [&](int i) -> std::optional<CronField> {
        // Must be caught before CronField::parse(), which would throw on a lone dash.
        if (parts[i] == QLatin1String("-"))
            return std::nullopt;
        return CronField::parse(parts[i]);
    };
    CronSchedule schedule{field(0), field(1), field(2), field(3), field(4), field(5)};
    schedule.validate();
    return schedule;
}

QString CronSchedule::toString() const
{
    QStringList parts;
    for (const auto *field : {&seconds, &minutes, &hours, &dayOfMonth, &month, &weekday})
        parts << (*field ? (*field)->toString() : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

void CronSchedule::validate() const
{
    check(seconds, secondsRange);
    check(minutes, minutesRange);
    check(hours, hoursRange);
    check(dayOfMonth, dayRange);
    check(month, monthRange);
    check(weekday, weekdayRange);
}

bool CronSchedule::matches(const QDateTime &time) const
{
    return matches(CronWallTime::fromDateTime(time));
}

// All given fields must match, so a day of month and a weekday together narrow the schedule: day
// 13 with weekday 5 needs both at once.
bool CronSchedule::matches(const CronWallTime &time) const
{
    auto ok = [](const std::optional<CronField> &field, int value) { return !field || field->matches(value); };
    return ok(seconds, time.second) && ok(minutes, time.minute) && ok(hours, time.hour)
        && ok(dayOfMonth, time.day) && ok(month, time.month) && ok(weekday, time.dayOfWeek);
}

// Absent seconds and a fixed 0 give false; "*", any step and a fixed value such as 30 give true.
bool CronSchedule::needsSecondTicks() const
{
    return seconds && !(seconds->kind() == CronField::Kind::value && seconds->number() == 0);
}

qint64 CronSchedule::periodKey(const QDateTime &time) const
{
    return periodKey(CronWallTime::fromDateTime(time));
}

// Two times get the same key when they agree down to the finest given field. With minutes as the
// finest, 2024-03-05 14:07:30 gives 20240305140700, as does any other second of that minute. A
// weekday counts as day precision, and a schedule with no fields keys by minute. The UTC offset is
// not part of the key, so a local hour that repeats when clocks go back yields the same keys
// again.
qint64 CronSchedule::periodKey(const CronWallTime &time) const
{
    std::array<qint64, 6> parts = {time.year, time.month, time.day, time.hour, time.minute, time.second};
    // Keep the units down to the finest given field; zero the rest.
    int keep = 5; // minute
    if (seconds)
        keep = 6;
    else if (minutes)
        keep = 5;
    else if (hours)
        keep = 4;
    else if (dayOfMonth || weekday)
        keep = 3;
    else if (month)
        keep = 2;
    for (int i = keep; i < 6; ++i)
        parts[i] = 0;
    qint64 key = 0;
    // Each part after the year takes two decimal digits, so keys also sort in time order.
    for (const qint64 part : parts)
        key = key * 100 + part;
    return key;
}

std::chrono::milliseconds CronSchedule::shortestInterval() const
{
    if (!seconds && !minutes && !hours && !dayOfMonth && !weekday && !month)
        return 1min;

    // From the finest given field up: the first level that repeats sets the
    // interval; fixed values hand over to the next level up.
    std::chrono::milliseconds interval = unitOf(yearLevel);
    // Set once a given field has been met. Absent levels below it are skipped; absent levels above
    // it repeat at every unit.
    bool started = false;
    // Returns nothing when the level does not settle the interval. For "0 30 - - - -", seconds and
    // minutes are fixed and hand over, and the absent hour then gives 1h.
    auto levelInterval = [&](Level level) -> std::optional<std::chrono::milliseconds> {
        switch (level) {
        case secondLevel:
            if (!seconds)
                return started ? std::optional(unitOf(level)) : std::nullopt;
            started = true;
            return repeats(seconds) ? std::optional(smallestGap(*seconds, secondsRange) * unitOf(level))
                                    : std::nullopt;
        case minuteLevel:
            if (!minutes)
                return started ? std::optional(unitOf(level)) : std::nullopt;
            started = true;
            return repeats(minutes) ? std::optional(smallestGap(*minutes, minutesRange) * unitOf(level))
                                    : std::nullopt;
        case hourLevel:
            if (!hours)
                return started ? std::optional(unitOf(level)) : std::nullopt;
            started = true;
            return repeats(hours) ? std::optional(smallestGap(*hours, hoursRange) * unitOf(level)) : std::nullopt;
        case dayLevel: {
            if (!dayOfMonth && !weekday)
                return started ? std::optional(unitOf(level)) : std::nullopt;
            started = true;
            std::optional<std::chrono::milliseconds> gap;
            if (repeats(dayOfMonth))
                gap = smallestGap(*dayOfMonth, dayRange) * unitOf(level);
            // When both day fields repeat, the smaller gap is taken; since both must match, real
            // runs can lie further apart.
            if (repeats(weekday)) {
                const auto weekdayGap = smallestGap(*weekday, weekdayRange) * unitOf(level);
                gap = gap ? std::min(*gap, weekdayGap) : weekdayGap;
            }
            // A fixed weekday alone repeats every week.
            if (!gap && weekday && !dayOfMonth)
                gap = 7 * unitOf(level);
            if (!gap && weekday && dayOfMonth)
                gap = 7 * unitOf(level);
            return gap;
        }
        case monthLevel:
            if (!month)
                return started ? std::optional(unitOf(level)) : std::nullopt;
            started = true;
            return repeats(month) ? std::optional(smallestGap(*month, monthRange) * unitOf(level)) : std::nullopt;
        case yearLevel:
            return unitOf(level);
        }
        return std::nullopt;
    };
    // Ends with a result in every case, because the year level always returns its unit.
    for (Level level : {secondLevel, minuteLevel, hourLevel, dayLevel, monthLevel, yearLevel}) {
        if (const auto found = levelInterval(level)) {
            interval = *found;
            break;
        }
    }
    // Days may be an hour short across a daylight-saving change.
    if (interval >= 24h)
        interval -= 1h;
    // For "0 0 12 - - 1" the weekly 168h comes out as 167h; intervals below 24h are returned
    // unchanged.
    return interval;
}
