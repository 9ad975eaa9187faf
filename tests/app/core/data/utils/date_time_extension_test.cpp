/*
 * Checks how a schedule's next date is worked out from its last one for each frequency, with month
 * ends as the hard case.
 */
#include "app/core/data/utils/date_time_extension.h"

#include <gtest/gtest.h>

namespace {

// The time has seconds and milliseconds so that a result which loses part of it no longer compares
// equal.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(8, 15, 30, 250));
}

TEST(DateTimeExtensionTest, MonthlyKeepsTheDayOrTheMonthsEnd)
{
    // The last day of a month leads to the last day of the next: 28 February 2023 gives 31 March.
    // In the leap year 2024 the 28th is not the last day, so it gives 28 March.
    const struct {
        QDateTime from;
        QDateTime to;
    } cases[] = {
        {at(2023, 1, 31), at(2023, 2, 28)}, {at(2024, 1, 31), at(2024, 2, 29)}, {at(2023, 2, 28), at(2023, 3, 31)},
        {at(2024, 2, 28), at(2024, 3, 28)}, {at(2024, 5, 15), at(2024, 6, 15)}, {at(2023, 12, 31), at(2024, 1, 31)},
        {at(2023, 1, 30), at(2023, 2, 28)}, {at(2024, 1, 30), at(2024, 2, 29)}, {at(2024, 4, 30), at(2024, 5, 31)},
        {at(2024, 3, 30), at(2024, 4, 30)}, {at(2024, 3, 31), at(2024, 4, 30)},
        {at(2024, 12, 5), at(2025, 1, 5)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeExtension::reschedule(c.from, ScheduleFrequency::monthly), c.to) << c.from.toString().toStdString();
}

TEST(DateTimeExtensionTest, OtherFrequencies)
{
    const QDateTime from = at(2024, 5, 31);
    EXPECT_EQ(DateTimeExtension::reschedule(from, ScheduleFrequency::daily), from.addDays(1));
    EXPECT_EQ(DateTimeExtension::reschedule(from, ScheduleFrequency::weekly), from.addDays(7));
    EXPECT_EQ(DateTimeExtension::reschedule(from, ScheduleFrequency::once), std::nullopt);
    EXPECT_EQ(DateTimeExtension::reschedule(from, ScheduleFrequency::immediately), std::nullopt);
}

} // namespace
