/*
 * Checks a UPS reading along its way: from the reply line through parse to the getters that
 * interpret its status bits, and from a stored row through fromSQLite to the export map. parse
 * yields nothing for a line that is out of shape, while fromSQLite throws on a bad column. A
 * parsed reading has no id, charge or time; copyWith adds them later. storedRow() is the shared
 * sample row, which the failure cases damage one column at a time.
 */
#include "app/core/models/status_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

// One reply and the values expected from it. The second number of the reply has no field here,
// since no value of the reading is checked against it.
struct ParseCase {
    const char *reply;
    double inputVoltage;
    double outputVoltage;
    int power;
    double frequency;
    double batteryVoltage;
    double temperature;
    int status;
};

// Names each case by its reply, not by the bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.reply;
}

class StatusParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StatusParseTest, ReadsEveryField)
{
    const ParseCase &c = GetParam();
    const std::optional<StatusModel> parsed = StatusModel::parse(QString::fromUtf8(c.reply));
    // Stops the case on a refused reply, because reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(parsed);
    const StatusModel &status = *parsed;
    EXPECT_DOUBLE_EQ(status.inputVoltage, c.inputVoltage);
    EXPECT_DOUBLE_EQ(status.outputVoltage, c.outputVoltage);
    EXPECT_EQ(status.power, c.power);
    EXPECT_DOUBLE_EQ(status.frequency, c.frequency);
    EXPECT_DOUBLE_EQ(status.batteryVoltage, c.batteryVoltage);
    EXPECT_DOUBLE_EQ(status.temperature, c.temperature);
    EXPECT_EQ(status.status, c.status);
    // The reply carries none of these three, so they stay unset and are not filled with zero.
    EXPECT_FALSE(status.id);
    EXPECT_FALSE(status.battery);
    EXPECT_FALSE(status.createdAt);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, StatusParseTest,
    ::testing::Values(
        ParseCase{"(215.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000101", 215, 220, 23, 60, 13.6, 25, 5},
        ParseCase{"(218.0 218.0 219.0 021 60.0 13.6 30.0 10000001", 218, 219, 21, 60, 13.6, 30, 0x81},
        // No usable input: both input and frequency read 0.
        ParseCase{"(5.0 @@@.@ 220.0 010 59.0 13.6 25.0 10000000", 0, 220, 10, 0, 13.6, 25, 0x80},
        ParseCase{"(5.1 @@@.@ 220.0 010 59.0 13.6 25.0 00000000", 5.1, 220, 10, 59, 13.6, 25, 0},
        ParseCase{"(220.0 @@@.@ 220.0 010 100.0 13.6 25.0 00000000", 220, 220, 10, 100, 13.6, 25, 0},
        ParseCase{"(220.0 @@@.@ 220.0 010 100.1 13.6 25.0 00000000", 220, 220, 10, 60, 13.6, 25, 0},
        ParseCase{"(220.0 @@@.@ 220.0 010 60.0 13.6 150.0 00000000", 220, 220, 10, 60, 13.6, 150, 0},
        ParseCase{"(220.0 @@@.@ 220.0 010 60.0 13.6 250.0 11111111", 220, 220, 10, 60, 13.6, 25, 0xFF},
        // Below zero: the sign is kept.
        ParseCase{"(000.0 000.0 219.0 021 00.0 12.9 -5.0 10000000", 0, 219, 21, 0, 12.9, -5, 0x80},
        // Decimal values exactly as the text gives them.
        ParseCase{"(0.1 0.2 0.3 000 0.7 13.60 -15.5 11111111", 0, 0.3, 0, 0, 13.6, -15.5, 0xFF}));

TEST(StatusModelTest, ParseTakesOnlyTheWholeFixedWidthStatusLine)
{
    struct Case
    {
        const char *reply;
        bool recognised;
    };
    // The length limit counts the point and the sign: 13.60 and -15.5 have five characters and
    // pass, 218.00 and -150.5 have six and fail. A recognised line may still have a value
    // replaced: the temperature 250.0 is accepted here, though parse turns it into 25.
    const Case cases[] = {
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 00000001", true},
        {"(218.0 @@@.@ 219.0 021 60.0 13.6 30.0 00000001", true},
        {"(0.0 0.0 0.0 000 0.0 0.0 0.0 11111111", true},
        {"(218.0 218.0 219.0 21 60.0 13.6 30.0 00000001", false},   // two-digit load
        {"(218 218.0 219.0 021 60.0 13.6 30.0 00000001", false},    // no decimal point
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 0000001", false},   // seven bits
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 000000012", false},
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 00000001 ", false},
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 00000001\n", false},
        {"(218.0 218.0 219.0 021 60.0 13.6 30.0 00000001\r", false},
        {"218.0 218.0 219.0 021 60.0 13.6 30.0 00000001", false},
        {"(218.0 @@.@ 219.0 021 60.0 13.6 30.0 00000001", false},
        {"(215.0 220.0 023 60.0", false},                            // too few fields
        {"", false},
        // Only the unused second field may be missing.
        {"(@@@.@ 215.0 220.0 023 60.0 13.6 25.0 00000101", false},
        {"(215.0 @@@.@ 220.0 023 @@@.@ 13.6 25.0 00000101", false},
        // Noise between the fields, or beyond ASCII, is not a reading.
        {"(215.0 @@@.@ 220.0 -023 60.0 13.6 25.0. x00000101", false},
        {"(215.0@@@@.@ 220.0 023 60.0 13.6. 25.0 00000101", false},
        {"(215.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000101 \u00e9", false},
        {"(\u0662\u0661\u0668.0 218.0 219.0 021 60.0 13.6 30.0 00000001", false},
        // Each number fits five characters, or it is noise on the line.
        {"(218.0 218.0 219.0 021 100.1 2.25 250.0 00000001", true},
        {"(218.0 218.0 219.0 021 60.0 13.60 30.0 00000001", true},
        {"(218.00 218.0 219.0 021 60.0 13.6 30.0 00000001", false},
        {"(218.0 2180.0 219.0 021 60.0 13.6 30.0 00000001", false},
        {"(218.0 218.0 100000000000000000000.0 021 60.0 13.6 30.0 00000001", false},
        {"(218.0 218.0 219.0 021 60.0 13.6 1000.0 00000001", false},
        {"(218.0 218.0 219.0 021 60.0 13.6 30.000 00000001", false},
        // The temperature alone may be negative, within the same five characters.
        {"(000.0 000.0 219.0 021 00.0 12.9 -5.0 10000000", true},
        {"(000.0 000.0 219.0 021 00.0 12.9 -15.5 10000000", true},
        {"(000.0 000.0 219.0 021 00.0 12.9 -150.5 10000000", false},
        {"(000.0 000.0 219.0 021 00.0 -12.9 25.0 10000000", false},
        {"(-00.0 000.0 219.0 021 00.0 12.9 25.0 10000000", false},
    };
    // Only acceptance is checked, not the values. The text is decoded as UTF-8 so that the
    // accented letter and the Arabic digits reach parse as single characters and not as loose
    // bytes; those digits must not count as 0 to 9.
    for (const Case &c : cases)
        EXPECT_EQ(StatusModel::parse(QString::fromUtf8(c.reply)).has_value(), c.recognised) << c.reply;
}

TEST(StatusModelTest, GettersFollowTheBits)
{
    StatusModel status;
    status.inputVoltage = 220;
    // These five bits together turn on all five getters. Below, the other three bits are set alone
    // and must turn on none. The input voltage stays at 220, so only the bits differ between the
    // two halves.
    status.status = 0x80 | 0x20 | 0x10 | 0x04 | 0x02;
    EXPECT_TRUE(status.gridFailure());
    EXPECT_TRUE(status.isStabilizerActive());
    EXPECT_TRUE(status.hasFailure());
    EXPECT_TRUE(status.isTestInProgress());
    EXPECT_TRUE(status.isTurningOff());
    status.status = 0x40 | 0x08 | 0x01;
    EXPECT_FALSE(status.gridFailure() || status.isStabilizerActive() || status.hasFailure()
                 || status.isTestInProgress() || status.isTurningOff());
}

TEST(StatusModelTest, PowerSource)
{
    struct Case {
        int status;
        double input;
        PowerSource expected;
    };
    // Either of the bits 0x80 and 0x04 means battery even with 220 V at the input, and so does an
    // input of 0 with no bit set. The mains case has a live input and neither bit.
    for (const Case &c : {Case{0, 220, PowerSource::powerGrid}, Case{0x80, 220, PowerSource::battery},
                          Case{0x04, 220, PowerSource::battery}, Case{0, 0, PowerSource::battery}}) {
        StatusModel status;
        status.status = c.status;
        status.inputVoltage = c.input;
        EXPECT_EQ(status.powerSource(), c.expected) << c.status << " " << c.input;
    }
}

// Some values are given as text and some as numbers, so the reader has to accept both. Each call
// returns a new map, which a test can damage without affecting the others.
QVariantMap storedRow()
{
    return {
        {"id", 7},
        {"input_voltage", "127.5"},
        {"output_voltage", 119.4},
        {"power", 23},
        {"frequency", "59.6"},
        {"battery_charge", "87.25"},
        {"battery_voltage", "13.6"},
        {"temperature", "31.5"},
        {"status", 5},
        {"created_at", "2024-05-01 10:30:15"},
    };
}

TEST(StatusModelTest, FromSQLiteRoundsOnlyVoltagesAndFrequency)
{
    const StatusModel status = StatusModel::fromSQLite(storedRow());
    EXPECT_EQ(status.id, 7);
    // 127.5 goes up to 128, 119.4 down to 119 and 59.6 up to 60. The charge 87.25 and the battery
    // voltage 13.6 keep their fractions.
    EXPECT_DOUBLE_EQ(status.inputVoltage, 128);
    EXPECT_DOUBLE_EQ(status.outputVoltage, 119);
    EXPECT_EQ(status.power, 23);
    EXPECT_DOUBLE_EQ(status.frequency, 60);
    EXPECT_DOUBLE_EQ(*status.battery, 87.25);
    EXPECT_DOUBLE_EQ(status.batteryVoltage, 13.6);
    EXPECT_DOUBLE_EQ(status.temperature, 31.5);
    EXPECT_EQ(status.status, 5);
    EXPECT_EQ(*status.createdAt, QDateTime(QDate(2024, 5, 1), QTime(10, 30, 15)));
}

TEST(StatusModelTest, FromSQLiteFailsOnAMissingOrMalformedColumn)
{
    const struct {
        const char *column;
        QVariant value; // invalid: the column is removed
    } cases[] = {
        {"input_voltage", {}},  {"frequency", "abc"},      {"battery_charge", QVariant::fromValue(nullptr)},
        {"power", "x"},         {"status", {}},           {"created_at", "yesterday"},
        {"temperature", ""},
    };
    for (const auto &c : cases) {
        QVariantMap row = storedRow();
        // A QVariant holding nullptr is still valid, so battery_charge stays in the row as a null,
        // while an invalid one takes the column away. Both must throw, and so must the empty text,
        // which could otherwise pass for 0.
        if (c.value.isValid())
            row[c.column] = c.value;
        else
            row.remove(c.column);
        EXPECT_THROW(StatusModel::fromSQLite(row), std::invalid_argument) << c.column;
    }
    // The id is the exception: a row without it is still read, with the id unset.
    QVariantMap withoutId = storedRow();
    withoutId.remove("id");
    EXPECT_FALSE(StatusModel::fromSQLite(withoutId).id);
}

TEST(StatusModelTest, ToMapGivesEveryExportKey)
{
    const QVariantMap map = StatusModel::fromSQLite(storedRow()).toMap();
    EXPECT_EQ(map.value("id"), 7);
    // The map is built from the rounded reading, so the stored 127.5 is exported as 128.
    EXPECT_EQ(map.value("inputVoltage").toDouble(), 128);
    EXPECT_EQ(map.value("outputVoltage").toDouble(), 119);
    EXPECT_EQ(map.value("power"), 23);
    EXPECT_EQ(map.value("frequency").toDouble(), 60);
    EXPECT_EQ(map.value("batteryCharge").toDouble(), 87.25);
    EXPECT_EQ(map.value("batteryVoltage").toDouble(), 13.6);
    EXPECT_EQ(map.value("temperature").toDouble(), 31.5);
    EXPECT_EQ(map.value("status"), 5);
    // The day comes before the month: the stored 2024-05-01 becomes 01/05/2024.
    EXPECT_EQ(map.value("createdAt"), "01/05/2024 10:30:15");
    // Ten values are checked above, so an additional key would fail here.
    EXPECT_EQ(map.size(), 10);

    // Every exported column is a key of the export form.
    for (const auto &[key, header] : StatusModel::columns())
        EXPECT_TRUE(map.contains(key)) << key.toStdString();
    // A default-constructed reading throws and does not give a partial map.
    EXPECT_THROW(StatusModel().toMap(), std::logic_error);
}

TEST(StatusModelTest, CopyWithKeepsWhatIsLeftOut)
{
    StatusModel live = *StatusModel::parse("(215.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000101");
    const StatusModel charged = live.copyWith(80.0);
    EXPECT_EQ(charged.battery, 80.0);
    EXPECT_FALSE(charged.id);
    // The arguments run charge, time, id. An empty first argument keeps the charge of 80, so
    // passing nullopt does not clear it.
    const StatusModel stored = charged.copyWith(std::nullopt, QDateTime(QDate(2024, 1, 2), QTime(3, 4)), 9);
    EXPECT_EQ(stored.battery, 80.0);
    EXPECT_EQ(stored.id, 9);
    EXPECT_EQ(stored.inputVoltage, 215);
}

} // namespace
