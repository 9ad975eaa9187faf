/*
 * Checks the estimate of how much disk a recording plan needs and the text that shows a byte
 * count. The first test takes both steps in turn, from the plan to bytes to text, under a
 * comma-decimal locale that it sets and later resets for the process. The second gives the
 * formatter exact byte counts around its rounding and unit limits.
 */
#include "ups_history_management/src/interactor/models/storage_size.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

TEST(StorageSizeTest, EstimatesAndPrintsSizesWithAPointWhateverTheLocale)
{
    // The program runs in pt_BR, whose decimal separator is a comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // QLocale governs Qt's formatting and setlocale the C library's, so both are switched.
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    struct Case {
        std::optional<int> period;
        std::optional<RecordingInterval> interval;
        std::optional<int> seconds;
        std::optional<qint64> bytes;
        const char *shown;
    };
    // One day at 60 s is 86400 / 60 = 1440 rows, and 54720 bytes make that 38 bytes a row. Months
    // count as 30 days and years as 365. A missing choice gives no size and prints a bare "0",
    // unlike zero bytes.
    const Case cases[] = {
        {1, RecordingInterval::day, 60, 54720, "53.4 KB"},
        {1, RecordingInterval::week, 60, 383040, "374.1 KB"},
        {2, RecordingInterval::week, 60, 766080, "748.1 KB"},
        {1, RecordingInterval::day, 1, 3283200, "3.1 MB"},
        {6, RecordingInterval::month, 1, 590976000, "563.6 MB"},
        // Five years at one reading a second needs 64 bits.
        {5, RecordingInterval::year, 1, 5991840000, "5.6 GB"},
        {std::nullopt, RecordingInterval::day, 60, std::nullopt, "0"},
        {1, std::nullopt, 60, std::nullopt, "0"},
        {1, RecordingInterval::day, std::nullopt, std::nullopt, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        const std::optional<qint64> bytes = totalHardDiskStorageSizeInBytes(c.period, c.interval, c.seconds);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(convertBytes(bytes), QString::fromLatin1(c.shown));
    }
    // Both settings are process-wide and would reach later tests.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(StorageSizeTest, ConvertsAtTheUnitBoundariesWithTiesAwayFromZero)
{
    // The unit is chosen before rounding, so 1048575 bytes stay in KB and print as 1024.0.
    const struct {
        qint64 bytes;
        const char *shown;
    } cases[] = {
        {0, "0.0 KB"},
        {51, "0.0 KB"},          // 0.0498 KB
        {52, "0.1 KB"},          // 0.0508 KB
        {1075, "1.0 KB"},        // 1.0498 KB
        {1076, "1.1 KB"},        // 1.0508 KB
        {1048575, "1024.0 KB"},  // one byte short of a megabyte
        {1048576, "1.0 MB"},
        {1280, "1.3 KB"},        // 1.25 KB exactly: a tie goes away from zero
        {3328, "3.3 KB"},        // 3.25 KB exactly
        {1310720, "1.3 MB"},     // 1.25 MB exactly
        {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convertBytes(c.bytes), QString::fromLatin1(c.shown)) << c.bytes;
    // Each of these intervals divides 86400 exactly, so no row is lost to integer division.
    for (int seconds : {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60})
        EXPECT_EQ(rowsPerDay(seconds), 86400 / seconds) << seconds;
}
