/*
 * Checks how a six-field text becomes a CronSchedule, which times it matches and how close two
 * runs can come. The fields stand in the order seconds, minutes, hours, day of month, month,
 * weekday, and a field written as - equals one left unset in the expected value. The tables go
 * through parse(), while the matching test builds its schedule straight from fields and so does
 * not depend on the parser.
 */
#include "platform/cron/cron_schedule.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

TEST(CronScheduleTest, ParsesTextAndWritesItBack)
{
    const struct {
        const char *text;
        CronSchedule expected;
    } cases[] = {
        {"*/1 - - - - -", {.seconds = CronField::every(1)}},
        {"- 30 10 - - -", {.minutes = CronField::value(30), .hours = CronField::value(10)}},
        {"- 0 9 - - 1", {.minutes = CronField::value(0), .hours = CronField::value(9), .weekday = CronField::value(1)}},
        {"- - - * - -", {.dayOfMonth = CronField::any()}},
        {"*/30 */1 - - - -", {.seconds = CronField::every(30), .minutes = CronField::every(1)}},
        {"0 59 23 31 12 7",
         {CronField::value(0), CronField::value(59), CronField::value(23), CronField::value(31), CronField::value(12),
          CronField::value(7)}},
    };
    for (const auto &c : cases) {
        const CronSchedule parsed = CronSchedule::parse(c.text);
        EXPECT_EQ(parsed, c.expected) << c.text;
        EXPECT_EQ(parsed.toString(), c.text);
    }
}

TEST(CronScheduleTest, RejectsMalformedOrOutOfRangeFields)
{
    // The first three texts have 0, 5 and 7 fields instead of six. 60, 24, 32, 13 and 8 lie one
    // past the upper bound, and days of the month and weekdays start at 1, so 0 fails there.
    for (const char *text : {"", "* * * * *", "* * * * * * *", "60 - - - - -", "- 60 - - - -", "- - 24 - - -",
                             "- - - 0 - -", "- - - 32 - -", "- - - - 13 - ", "- - - - - 0", "- - - - - 8",
                             "*/0 - - - - -", "x - - - - -", "-1 - - - - -", "*/ - - - - -", "5/2 - - - - -"}) {
        EXPECT_THROW(CronSchedule::parse(text), std::invalid_argument) << '"' << text << '"';
    }
}

TEST(CronScheduleTest, StepsMatchTheMultiplesWithinTheRange)
{
    // Wednesday is day 3 and Saturday day 6, both multiples of 3, while Friday is 5. Second 40
    // fits the step of 20, second 50 does not.
    const CronSchedule schedule{.seconds = CronField::every(20), .weekday = CronField::every(3)};
    const QDate wednesday(2024, 5, 1);
    const QDate saturday(2024, 5, 4);
    const QDate friday(2024, 5, 3);
    EXPECT_TRUE(schedule.matches(QDateTime(wednesday, QTime(10, 0, 0))));
    EXPECT_TRUE(schedule.matches(QDateTime(saturday, QTime(10, 0, 40))));
    EXPECT_FALSE(schedule.matches(QDateTime(saturday, QTime(10, 0, 50))));
    EXPECT_FALSE(schedule.matches(QDateTime(friday, QTime(10, 0, 0))));
}

TEST(CronScheduleTest, ShortestInterval)
{
    // From a day upwards an hour comes off, because the day on which clocks go forward has 23
    // hours. A month counts as 28 days, the shortest February, and a year as 365.
    const struct {
        const char *text;
        std::chrono::milliseconds interval;
    } cases[] = {
        {"*/1 - - - - -", 1s},
        {"*/30 - - - - -", 30s},
        {"*/7 - - - - -", 4s}, // 56 to 0 of the next minute
        {"0 - - - - -", 1min},
        {"- - - - - -", 1min},
        {"- */20 - - - -", 20min},
        {"- 0 - - - -", 1h},
        {"- 30 10 - - -", 23h},
        {"- - - * - -", 23h},
        {"- 0 9 - - 1", 7 * 24h - 1h},
        {"- 0 9 15 - -", 28 * 24h - 1h},
        {"- 0 9 15 5 -", 365 * 24h - 1h},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CronSchedule::parse(c.text).shortestInterval(), c.interval) << c.text;
}

} // namespace
