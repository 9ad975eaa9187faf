/*
 * Grades readings built from reply lines and a charge given separately, and checks rounded values
 * together with their severity. fromStatusModel gives the grades as fields, while withSeverity
 * gives them as an ordered list of event and value. Mains or battery operation decides whether the
 * charge is graded, and a missing charge removes the entries that depend on it.
 */
#include "app/core/models/status_severity.h"

#include <gtest/gtest.h>

namespace {

StatusModel reading(const char *reply, std::optional<double> battery)
{
    // value() throws on a reply that parse refuses, so a mistyped line fails the test. The charge
    // is set afterwards because the reply does not contain it.
    StatusModel status = StatusModel::parse(QString::fromUtf8(reply)).value();
    status.battery = battery;
    return status;
}

TEST(StatusSeverityTest, GradesAReadingOnBattery)
{
    // Mains failure, UPS failure, turning off; load 101, 58.4 Hz, 95 °C, 5.4 %.
    const StatusSeverity s =
        StatusSeverity::fromStatusModel(reading("(200.0 @@@.@ 220.4 101 58.4 11.0 95.0 10010010", 5.4));
    // Values are held as rounded whole numbers: 220.4 gives 220, 58.4 gives 58 and 5.4 gives 5.
    EXPECT_EQ(s.inputVoltage, (WithSeverity<int>{200, Severity::danger}));
    EXPECT_EQ(s.outputVoltage, (WithSeverity<int>{220, Severity::none}));
    EXPECT_EQ(s.power, (WithSeverity<int>{101, Severity::danger}));
    EXPECT_EQ(s.frequency, (WithSeverity<int>{58, Severity::danger}));
    EXPECT_EQ(s.battery, (WithSeverity<int>{5, Severity::danger}));
    EXPECT_EQ(s.temperature, (WithSeverity<int>{95, Severity::danger}));
    EXPECT_EQ(s.gridFailure, (WithSeverity<bool>{true, Severity::danger}));
    EXPECT_EQ(s.overload, (WithSeverity<bool>{true, Severity::danger}));
    EXPECT_EQ(s.outOfBattery, (WithSeverity<bool>{true, Severity::danger}));
    EXPECT_EQ(s.criticalFailure, (WithSeverity<bool>{true, Severity::danger}));
}

TEST(StatusSeverityTest, ChargeIsNotGradedOnMains)
{
    const StatusSeverity s =
        StatusSeverity::fromStatusModel(reading("(220.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000000", 10));
    // The charge of 10 gets no severity because no status bit is set and the input is 220 V.
    EXPECT_EQ(s.battery, (WithSeverity<int>{10, Severity::none}));
    EXPECT_EQ(s.gridFailure.severity, Severity::none);
    EXPECT_EQ(s.criticalFailure.severity, Severity::none);
    // Out of battery depends on the rounded charge only.
    EXPECT_EQ(s.outOfBattery, (WithSeverity<bool>{false, Severity::none}));
}

TEST(StatusSeverityTest, ByEventInOrder)
{
    const auto graded =
        StatusSeverity::withSeverity(reading("(220.0 @@@.@ 220.0 095 60.0 13.6 25.0 00000000", 100));
    QStringList kinds;
    for (const auto &[type, value] : graded)
        kinds << type.name();
    // The output voltage has a field in StatusSeverity but no entry in this list, and the charge
    // appears under the name lowBattery.
    EXPECT_EQ(kinds, QStringList({"inputVoltage", "power", "frequency", "temperature", "lowBattery",
                                  "gridFailure", "overload", "outOfBattery", "criticalFailure"}));
    // Entry 1 is power by the order above; the load 095 prints without its leading zero.
    EXPECT_EQ(graded[1].second.toString(), "95");
    EXPECT_EQ(graded[1].second.severity, Severity::danger);
}

TEST(StatusSeverityTest, WithoutAChargeEstimateTheBatteryEntriesAreSkipped)
{
    // The leading 1 marks a mains failure, so it is the missing charge, not mains operation, that
    // leaves the battery ungraded.
    const StatusModel status = reading("(220.0 @@@.@ 220.0 023 60.0 13.6 25.0 10000000", std::nullopt);
    const StatusSeverity s = StatusSeverity::fromStatusModel(status);
    EXPECT_FALSE(s.battery);
    EXPECT_FALSE(s.outOfBattery);
    EXPECT_EQ(s.gridFailure.severity, Severity::danger);

    QStringList kinds;
    for (const auto &[type, value] : StatusSeverity::withSeverity(status))
        kinds << type.name();
    // Two entries fewer than with a charge, lowBattery and outOfBattery; the others keep their
    // order.
    EXPECT_EQ(kinds, QStringList({"inputVoltage", "power", "frequency", "temperature", "gridFailure",
                                  "overload", "criticalFailure"}));
}

} // namespace
