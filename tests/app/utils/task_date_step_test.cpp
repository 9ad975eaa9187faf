/*
 * Checks how the next date of a repeating task is worked out and stored. Dates move in steps from
 * a base until they are not before now, with seconds dropped. Monthly tasks need more care: a day
 * that a short month lacks is lowered to its last day, and the wanted day is then kept in the
 * milliseconds of the stored date. keepingMonthDay() writes that mark, monthDayOf() reads it, and
 * monthlyNotBefore() takes the day directly. The last test moves the process to another time zone
 * to cross clock changes.
 */
#include "app/utils/task_date_step.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>


namespace {

// Gives a local time, so the result depends on the zone in force when it is called. The last
// argument is where the tests put the day mark.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// The local time zone of the test process, for a daylight-saving case.
TEST(TaskDateStep, TheStoredDateIsTheFirstWholeMinuteStepNotBeforeNow)
{
    // In monthly rows, an expected date with milliseconds carries the day mark. The 30th moved to
    // 28 February is stored as 08:00:00.030. The 31st gets no mark, since an unmarked last day
    // already means the month's end. The 28th on 28 February does need one, or it would be taken
    // for the 31st from then on.
    const struct {
        const char *name;
        ScheduleFrequency frequency;
        QDateTime base;
        QDateTime now;
        // Empty when the frequency has no date to store.
        std::optional<QDateTime> stored;
    } cases[] = {
        {"daily, later today", ScheduleFrequency::daily, at(2026, 3, 5, 10, 0), at(2026, 3, 5, 9, 0),
         at(2026, 3, 5, 10, 0)},
        {"daily at 08:00 confirmed at 09:00", ScheduleFrequency::daily, at(2026, 3, 5, 8, 0), at(2026, 3, 5, 9, 0),
         at(2026, 3, 6, 8, 0)},
        {"seconds and milliseconds dropped", ScheduleFrequency::daily, at(2026, 3, 5, 10, 0, 45, 123),
         at(2026, 3, 5, 9, 0), at(2026, 3, 5, 10, 0)},
        {"the minute now, a few seconds in, is past", ScheduleFrequency::daily, at(2026, 3, 5, 9, 0),
         at(2026, 3, 5, 9, 0, 5), at(2026, 3, 6, 9, 0)},
        {"weekly, today later", ScheduleFrequency::weekly, at(2026, 3, 5, 10, 0), at(2026, 3, 5, 9, 0),
         at(2026, 3, 5, 10, 0)},
        {"weekly, today already past", ScheduleFrequency::weekly, at(2026, 3, 5, 8, 0), at(2026, 3, 5, 9, 0),
         at(2026, 3, 12, 8, 0)},
        {"monthly on 31 January, leap year", ScheduleFrequency::monthly, at(2028, 1, 31, 8, 0),
         at(2028, 1, 31, 9, 0), at(2028, 2, 29, 8, 0)},
        {"monthly on 31 January, common year", ScheduleFrequency::monthly, at(2026, 1, 31, 8, 0),
         at(2026, 1, 31, 9, 0), at(2026, 2, 28, 8, 0)},
        // Moved onto a shorter month's end, the task still tells its day.
        {"monthly on the 30th", ScheduleFrequency::monthly, at(2026, 1, 30, 8, 0), at(2026, 1, 30, 9, 0),
         at(2026, 2, 28, 8, 0, 0, 30)},
        {"monthly on the 29th", ScheduleFrequency::monthly, at(2026, 1, 29, 8, 0), at(2026, 1, 29, 9, 0),
         at(2026, 2, 28, 8, 0, 0, 29)},
        {"monthly on the 29th, leap year", ScheduleFrequency::monthly, at(2028, 1, 29, 8, 0),
         at(2028, 1, 29, 9, 0), at(2028, 2, 29, 8, 0, 0, 29)},
        {"monthly on the 28th", ScheduleFrequency::monthly, at(2026, 1, 28, 8, 0), at(2026, 1, 28, 9, 0),
         at(2026, 2, 28, 8, 0, 0, 28)},
        {"monthly on the 15th", ScheduleFrequency::monthly, at(2026, 1, 15, 8, 0), at(2026, 1, 15, 9, 0),
         at(2026, 2, 15, 8, 0)},
        {"monthly on the 30th, two months on", ScheduleFrequency::monthly, at(2026, 1, 30, 8, 0),
         at(2026, 3, 1, 9, 0), at(2026, 3, 30, 8, 0)},
        {"stale daily row", ScheduleFrequency::daily, at(2025, 1, 1, 8, 0), at(2026, 12, 16, 12, 0),
         at(2026, 12, 17, 8, 0)},
        {"stale weekly row keeps its weekday", ScheduleFrequency::weekly, at(2025, 1, 2, 8, 0),
         at(2026, 12, 16, 12, 0), at(2026, 12, 17, 8, 0)},
        {"stale monthly row on a last day", ScheduleFrequency::monthly, at(2025, 1, 31, 8, 0),
         at(2026, 4, 30, 9, 0), at(2026, 5, 31, 8, 0)},
        {"stale monthly row on the 30th", ScheduleFrequency::monthly, at(2025, 1, 30, 8, 0),
         at(2026, 2, 10, 9, 0), at(2026, 2, 28, 8, 0, 0, 30)},
        {"one-off in the past is left for the caller", ScheduleFrequency::once, at(2026, 3, 5, 8, 0, 30),
         at(2026, 3, 5, 9, 0), at(2026, 3, 5, 8, 0)},
        {"immediate: no date", ScheduleFrequency::immediately, at(2026, 3, 5, 8, 0), at(2026, 3, 5, 9, 0),
         std::nullopt},
    };
    // The comparison goes down to the millisecond, so a missing or unexpected mark fails the row.
    for (const auto &c : cases)
        EXPECT_EQ(TaskDateStep::notBefore(c.base, c.frequency, c.now), c.stored) << c.name;
}

// The count applies to the first date, not to the result of the step before. Two steps from 31
// January give 31 March; going through 28 February would leave the task on the 28th.
TEST(TaskDateStep, MonthlyStepsAreCountedFromTheFirstDate)
{
    const QDateTime lastOfJanuary = at(2026, 1, 31, 8, 0);
    EXPECT_EQ(TaskDateStep::step(lastOfJanuary, ScheduleFrequency::monthly, 1), at(2026, 2, 28, 8, 0));
    EXPECT_EQ(TaskDateStep::step(lastOfJanuary, ScheduleFrequency::monthly, 2), at(2026, 3, 31, 8, 0));
    EXPECT_EQ(TaskDateStep::step(lastOfJanuary, ScheduleFrequency::monthly, 3), at(2026, 4, 30, 8, 0));
    const QDateTime thirtieth = at(2026, 1, 30, 8, 0);
    // step() leaves the mark out: the same move through notBefore() is stored with 30
    // milliseconds.
    EXPECT_EQ(TaskDateStep::step(thirtieth, ScheduleFrequency::monthly, 1), at(2026, 2, 28, 8, 0));
    EXPECT_EQ(TaskDateStep::step(thirtieth, ScheduleFrequency::monthly, 2), at(2026, 3, 30, 8, 0));
    EXPECT_EQ(TaskDateStep::step(at(2026, 12, 15, 8, 0), ScheduleFrequency::monthly, 1), at(2027, 1, 15, 8, 0));
    // A one-off task has no next step, so the result is empty.
    EXPECT_EQ(TaskDateStep::step(thirtieth, ScheduleFrequency::once, 1), std::nullopt);
}

// Here the wanted day is passed separately from the date, so a date that was already lowered can
// still find its way back up.
TEST(TaskDateStep, AJobThatKnowsItsDayGetsItBackAfterAShorterMonth)
{
    // The last day of a month stands for the month's end; other days for themselves.
    EXPECT_EQ(TaskDateStep::monthDay(QDate(2024, 2, 29)), 31);
    EXPECT_EQ(TaskDateStep::monthDay(QDate(2024, 4, 30)), 31);
    EXPECT_EQ(TaskDateStep::monthDay(QDate(2024, 1, 30)), 30);
    EXPECT_EQ(TaskDateStep::monthDay(QDate(2023, 2, 28)), 31);
    // Only the year and month of the first date count. The day is lowered when the month is too
    // short, 30 becoming 29 in February 2024, and otherwise used as it is, even if that moves the
    // date back, as from 31 to 30 March.
    const struct {
        QDate month;
        int day;
        QDate on;
    } days[] = {
        {QDate(2024, 2, 10), 30, QDate(2024, 2, 29)}, {QDate(2023, 2, 1), 29, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), 30, QDate(2024, 3, 30)}, {QDate(2024, 4, 5), 31, QDate(2024, 4, 30)},
        {QDate(2024, 5, 5), 1, QDate(2024, 5, 1)},
    };
    for (const auto &d : days)
        EXPECT_EQ(TaskDateStep::onMonthDay(d.month, d.day), d.on) << d.on.toString(Qt::ISODate).toStdString();
    // Stored clamped on 29 February, the job of the 30th goes back to the 30th.
    EXPECT_EQ(TaskDateStep::monthly(at(2024, 2, 29, 9, 5), 30, 1), at(2024, 3, 30, 9, 5));
    EXPECT_EQ(TaskDateStep::monthly(at(2024, 1, 30, 9, 5), 30, 1), at(2024, 2, 29, 9, 5));
    // Three months from November 2024 cross into the next year, and day 31 is lowered to 28 there.
    EXPECT_EQ(TaskDateStep::monthly(at(2024, 11, 30, 9, 5), 31, 3), at(2025, 2, 28, 9, 5));
}

TEST(TaskDateStep, AStoredDateLoweredToAMonthsEndStillTellsItsDay)
{
    // A mark counts only on a month's last day, with zero seconds, and when it is not below the
    // date's own day. On 30 April a mark of 29 is ignored, because a task for the 29th would have
    // been stored on the 29th. Anything else on a last day reads as 31, the month's end.
    const struct {
        const char *name;
        QDateTime stored;
        int day;
    } cases[] = {
        {"a day inside its month", at(2025, 3, 15, 8, 0), 15},
        {"a month's last day, as a screen stores it", at(2025, 4, 30, 8, 0), 31},
        {"the 29th lowered to 28 February", TaskDateStep::keepingMonthDay(at(2025, 2, 28, 8, 0), 29), 29},
        {"the 30th lowered to 28 February", TaskDateStep::keepingMonthDay(at(2025, 2, 28, 8, 0), 30), 30},
        {"the 30th lowered to 29 February", TaskDateStep::keepingMonthDay(at(2028, 2, 29, 8, 0), 30), 30},
        {"the 29th on 29 February, the month's last day", TaskDateStep::keepingMonthDay(at(2028, 2, 29, 8, 0), 29), 29},
        {"the 30th on 30 April, the month's last day", TaskDateStep::keepingMonthDay(at(2025, 4, 30, 8, 0), 30), 30},
        {"the 28th on 28 February, the month's last day", TaskDateStep::keepingMonthDay(at(2025, 2, 28, 8, 0), 28), 28},
        {"no mark past the month's last day", QDateTime(QDate(2025, 4, 30), QTime(8, 0, 0, 29)), 31},
        // A run's own seconds are no mark.
        {"a month's last day with seconds", QDateTime(QDate(2025, 2, 28), QTime(8, 0, 12, 30)), 31},
    };
    for (const auto &c : cases) {
        // Puts the row's name into any failure below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskDateStep::monthDayOf(c.stored), c.day);
        // The mark changes neither the day nor the minute the list shows.
        EXPECT_EQ(c.stored.toString("dd/MM/yyyy HH:mm"), TaskDateStep::wholeMinute(c.stored).toString("dd/MM/yyyy HH:mm"));
    }
}

// The base may be a date that was already lowered, so the day comes with it. From 28 February with
// day 30, a time still ahead keeps that date and gains the mark; once it has passed, the task
// moves to 30 March, which needs none because March has a 31st.
TEST(TaskDateStep, AMonthlyTaskThatKnowsItsDayIsStoredNotBeforeNowOnIt)
{
    const struct {
        const char *name;
        QDateTime base;
        int day;
        QDateTime now;
        QDateTime stored;
    } cases[] = {
        {"shown on 28 February for the 30th, still ahead", at(2027, 2, 28, 8, 0), 30, at(2027, 2, 20, 9, 0),
         at(2027, 2, 28, 8, 0, 0, 30)},
        {"shown on 28 February for the 30th, past", at(2027, 2, 28, 8, 0), 30, at(2027, 2, 28, 9, 0),
         at(2027, 3, 30, 8, 0)},
        {"shown on 28 February for the 29th, a year behind", at(2027, 2, 28, 8, 0), 29, at(2028, 2, 10, 9, 0),
         at(2028, 2, 29, 8, 0, 0, 29)},
        {"the month's end stays on it", at(2027, 2, 28, 8, 0), 31, at(2027, 3, 1, 9, 0), at(2027, 3, 31, 8, 0)},
        {"the 30th onto 30 April", at(2027, 3, 30, 8, 0), 30, at(2027, 4, 1, 9, 0), at(2027, 4, 30, 8, 0, 0, 30)},
        {"seconds dropped", at(2027, 5, 15, 8, 0, 40, 5), 15, at(2027, 5, 1, 9, 0), at(2027, 5, 15, 8, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime stored = TaskDateStep::monthlyNotBefore(c.base, c.day, c.now);
        EXPECT_EQ(stored, c.stored);
        // What was stored must give the same day when read again, or the task would drift to
        // another day after a short month.
        EXPECT_EQ(TaskDateStep::monthDayOf(stored), c.day);
    }
}

TEST(TaskDateStep, DailyAndWeeklyKeepTheWallClockAcrossADaylightSavingChange)
{
    // Brazil's clocks went forward at midnight on 4 November 2018 and back
    // at midnight on 17 February 2019.
    ScopedTimeZone zone("America/Sao_Paulo");
    // Built after the zone is set, as at() uses the local time.
    const QDateTime before = at(2018, 11, 3, 8, 0);
    // Without a count, one step is taken.
    const QDateTime daily = *TaskDateStep::step(before, ScheduleFrequency::daily);
    EXPECT_EQ(daily.time(), QTime(8, 0));
    EXPECT_EQ(daily.date(), QDate(2018, 11, 4));
    EXPECT_EQ(before.secsTo(daily), 23 * 3600); // the short day really was short
    EXPECT_EQ(TaskDateStep::step(at(2018, 10, 31, 8, 0), ScheduleFrequency::weekly), at(2018, 11, 7, 8, 0));
    // The clocks went back that night, so 24 hours after 08:00 is 07:00, already before now. Steps
    // counted in hours would skip this day; steps counted in days find 08:00 still ahead.
    EXPECT_EQ(TaskDateStep::notBefore(at(2019, 2, 16, 8, 0), ScheduleFrequency::daily, at(2019, 2, 17, 7, 30)),
              at(2019, 2, 17, 8, 0));
    // The opposite change: steps of 24 hours would reach 09:00 on 5 November and count as not
    // before now. By the clock, that day's 08:00 is past, so the 6th is next.
    EXPECT_EQ(TaskDateStep::notBefore(at(2018, 11, 1, 8, 0), ScheduleFrequency::daily, at(2018, 11, 5, 9, 0)),
              at(2018, 11, 6, 8, 0));
}

} // namespace
