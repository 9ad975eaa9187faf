/*
 * Holds the buffer-writing functions of ExportCellFormat against the text that exportCellText
 * gives for the same value. Reals and stored times may be refused, by a negative length or by
 * false, and the tests fix which values are taken as well as what is written for them.
 */
#include "app/core/data/services/export_data/writers/export_cell_format.h"
#include "app/core/data/services/export_data/writers/export_cell_text.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Gives a refused value the word "general", which no number is written as, so one comparison tells
// a refusal from a text.
QByteArray realText(double value)
{
    char out[ExportCellFormat::MaxLength];
    const int length = ExportCellFormat::real(value, out);
    return length < 0 ? QByteArray("general") : QByteArray(out, length);
}

} // namespace

// The buffer form must write every value it takes exactly as exportCellText
// does, and leave the rest to it.
TEST(ExportCellFormatTest, RealsAreWrittenAsTheCellTextWritesThem)
{
    QList<double> values = {0.0, 1.0, -1.0, 220.0, 59.9, 59.95, 119.5, 0.1 + 0.2, 27.1 + 0.05, 100 - 0.7 * 3,
                            1e14, 99999999999999.9, 123456.789, 0.0001, 0.00012345, -273.15, 5e-4};
    // Adds 1.2 million values, many with rounding residue in their last digits. The minus in `-i /
    // 7.0` applies to the integer, so i = 0 gives plain 0.0 and not the negative zero that must be
    // refused.
    for (int i = 0; i < 200000; ++i) {
        values << 100 - i * 0.7 << -5 + i * 1.3 << i / 3.0 << 59.4 + (i % 13) * 0.1 << i * 0.01 << -i / 7.0;
    }
    // Assertions that stop at the first mismatch keep a broken format from printing a message for
    // each of the values.
    for (const double value : values) {
        const QByteArray fast = realText(value);
        ASSERT_NE(fast, "general") << value;
        ASSERT_EQ(fast, exportCellText(value).toUtf8()) << value;
    }
    // Left to the general path.
    for (const double value : {-0.0, 1e15, 1e22, -1e16, 1e-7, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(realText(value), "general") << value;
}

TEST(ExportCellFormatTest, IntegersAreWrittenInDecimal)
{
    // The smallest value is the longest text, 20 characters with its sign, and has no positive
    // counterpart in 64 bits, so negating it first would overflow.
    for (const qint64 value : {qint64(0), qint64(-1), qint64(41), std::numeric_limits<qint64>::max(),
                               std::numeric_limits<qint64>::min()}) {
        char out[ExportCellFormat::MaxLength];
        EXPECT_EQ(QByteArray(out, ExportCellFormat::integer(value, out)), exportCellText(value).toUtf8());
    }
}

TEST(ExportCellFormatTest, StoredTimesAreRearrangedOnlyWhenTheyAreValidTimes)
{
    // A fraction is dropped, but only with three digits and after a space, not after a T. The day
    // is checked against its month: 2000 is a leap year and 1900 is not.
    const struct {
        const char *stored;
        const char *shown; // nullptr: not taken
    } cases[] = {
        {"2024-05-01 10:30:00", "01/05/2024 10:30:00"},
        {"2024-05-01 10:30:00.123", "01/05/2024 10:30:00"},
        {"2024-05-01T10:30:00", "01/05/2024 10:30:00"},
        {"2024-02-29 23:59:59", "29/02/2024 23:59:59"},
        {"2000-02-29 00:00:00", "29/02/2000 00:00:00"},
        {"2023-02-29 10:00:00", nullptr},
        {"1900-02-29 10:00:00", nullptr},
        {"2024-04-31 10:00:00", nullptr},
        {"2024-13-01 10:00:00", nullptr},
        {"2024-05-01 24:00:00", nullptr},
        {"2024-05-01 10:60:00", nullptr},
        {"2024-05-01 10:00:60", nullptr},
        {"0000-05-01 10:00:00", nullptr},
        {"2024-05-01T10:30:00.123", nullptr},
        {"2024-05-01 10:30:00.12", nullptr},
        {"2024-05-01 10:30:00 ", nullptr},
        {" 2024-05-01 10:30:00", nullptr},
        {"2024/05/01 10:30:00", nullptr},
        {"2024-05-01 1a:30:00", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The shown form has 19 characters and no terminator, so the length is given when it is
        // compared.
        char out[19];
        const bool taken = ExportCellFormat::storedDateTime(QByteArrayView(c.stored), out);
        ASSERT_EQ(taken, c.shown != nullptr);
        if (taken)
            EXPECT_EQ(QByteArray(out, 19), QByteArray(c.shown));
    }
}
