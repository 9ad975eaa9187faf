/*
 * Checks that a battery change record survives its JSON and map forms, that damaged JSON is
 * refused, and that the next change date is counted in calendar months.
 */
#include "app/core/models/battery_change_model.h"

#include <gtest/gtest.h>

TEST(BatteryChangeModel, JsonRoundTripKeepsTheMilliseconds)
{
    const BatteryChangeModel model{QDateTime(QDate(2024, 1, 31), QTime(8, 30, 5, 250)), 12};
    const QString json = model.toJson();
    // The date is stored as whole milliseconds since the epoch, so the 250 ms survive. Taking the
    // number from the model keeps the check independent of the time zone.
    EXPECT_EQ(json, QStringLiteral("{\"lastChangeDate\":%1,\"changeFrequency\":12}")
                        .arg(model.lastChangeDate.toMSecsSinceEpoch()));
    EXPECT_EQ(BatteryChangeModel::fromJson(json), model);
    EXPECT_EQ(BatteryChangeModel::fromMap(model.toMap()), model);
}

TEST(BatteryChangeModel, InvalidRecords)
{
    // A fraction such as 1.5 is refused, not rounded, and the frequency must be above zero.
    for (const char *text : {"", "[]", "{\"lastChangeDate\":\"x\",\"changeFrequency\":1}",
                             "{\"lastChangeDate\":1.5,\"changeFrequency\":1}",
                             "{\"lastChangeDate\":1000,\"changeFrequency\":0}",
                             "{\"lastChangeDate\":1000,\"changeFrequency\":-2}", "{\"lastChangeDate\":1000}"})
        EXPECT_FALSE(BatteryChangeModel::fromJson(QString::fromLatin1(text))) << text;
}

TEST(BatteryChangeModel, NextChangeDateMovesByCalendarMonths)
{
    struct Case {
        QDate last;
        int months;
        QDate next;
    };
    // A day missing in the target month becomes its last day: 31 August 2024 plus 13 months gives
    // 30 September 2025.
    const std::vector<Case> cases = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},
        {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 3, 15}, 12, {2025, 3, 15}},
        {{2024, 8, 31}, 13, {2025, 9, 30}},
    };
    for (const Case &c : cases) {
        const BatteryChangeModel model{QDateTime(c.last, QTime(9, 45)), c.months};
        EXPECT_EQ(model.nextChangeDate(), QDateTime(c.next, QTime(9, 45))) << c.last.toString().toStdString();
    }
}
