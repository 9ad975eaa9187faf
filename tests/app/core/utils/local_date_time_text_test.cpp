/*
 * Pins down the text form of a local date and time, written with milliseconds and read back with a
 * longer fraction or none.
 */
#include "app/core/utils/local_date_time_text.h"

#include <gtest/gtest.h>

TEST(LocalDateTimeText, FormatsAndReadsBack)
{
    const QDateTime time(QDate(2025, 3, 5), QTime(14, 7, 9, 123));
    EXPECT_EQ(LocalDateTimeText::format(time), QStringLiteral("2025-03-05 14:07:09.123"));
    EXPECT_EQ(LocalDateTimeText::parse(QStringLiteral("2025-03-05 14:07:09.123")), time);
    EXPECT_EQ(LocalDateTimeText::parse(QStringLiteral("2025-03-05 14:07:09.123456")), time);
    // Without a fraction the milliseconds are 0, which is 123 ms before `time`.
    EXPECT_EQ(LocalDateTimeText::parse(QStringLiteral("2025-03-05 14:07:09")), time.addMSecs(-123));
    for (const char *bad : {"", "2025-03-05", "2025-13-05 14:07:09.123", "2025-03-05T14:07:09.123", "x"})
        EXPECT_FALSE(LocalDateTimeText::parse(QString::fromLatin1(bad))) << bad;
}
