/*
 * Checks the rules that turn a reading into a value to show and a severity of none, alert or
 * danger. Numeric rules run through expectGrades(), which compares both halves of the result;
 * rules with flags use tables of their own. The inputs sit on either side of each threshold,
 * because some rules compare the rounded value and others the raw one, so the number shown can
 * look the same with two different severities. The last test covers readings too large for an int.
 */
#include "app/utils/severity_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The input is a double for all rules, so that one table type serves those taking whole numbers
// too.
struct IntCase {
    double input;
    int value;
    Severity severity;
};

// The rule's name and the input go into each failure message, since all cases fail from the same
// two lines.
void expectGrades(const char *rule, const std::function<WithSeverity<int>(double)> &grade,
                  std::initializer_list<IntCase> cases)
{
    for (const IntCase &c : cases) {
        const WithSeverity<int> graded = grade(c.input);
        EXPECT_EQ(graded.value, c.value) << rule << " " << c.input;
        EXPECT_EQ(graded.severity, c.severity) << rule << " " << c.input;
    }
}

// Up to 70 is normal, 71 to 89 an alert, and 90 or more a danger. Loads above 100 are kept as they
// are, not capped.
TEST(SeverityUtilsTest, Power)
{
    expectGrades("power", [](double load) { return SeverityUtils::power(int(load)); },
                 {{0, 0, Severity::none},
                  {70, 70, Severity::none},
                  {71, 71, Severity::alert},
                  {89, 89, Severity::alert},
                  {90, 90, Severity::danger},
                  {150, 150, Severity::danger}});
}

// Rounded values from 59 to 61 are normal. So 58.5 passes, as it rounds to 59, while 58.4 becomes
// 58 and is an alert.
TEST(SeverityUtilsTest, FrequencyComparesTheRoundedValue)
{
    expectGrades("frequency on mains", [](double hz) { return SeverityUtils::frequency(false, hz); },
                 {{58.4, 58, Severity::alert},
                  {58.5, 59, Severity::none},
                  {58.6, 59, Severity::none},
                  {60, 60, Severity::none},
                  {61.4, 61, Severity::none},
                  {61.6, 62, Severity::alert},
                  {0, 0, Severity::alert}});
    // With the failure flag set, the same limits hold but a value outside them is a danger.
    expectGrades("frequency on mains failure", [](double hz) { return SeverityUtils::frequency(true, hz); },
                 {{58.4, 58, Severity::danger}, {60, 60, Severity::none}, {61.6, 62, Severity::danger}});
}

// Below 50 is an alert, and 15 or less a danger, before rounding. So 49.9 shows as 50 and is still
// an alert, and 15.1 shows as 15 without being a danger. On mains, even an empty battery is graded
// none.
TEST(SeverityUtilsTest, BatteryComparesTheRawCharge)
{
    expectGrades("battery on battery", [](double charge) { return SeverityUtils::battery(false, charge); },
                 {{100, 100, Severity::none},
                  {50, 50, Severity::none},
                  {49.9, 50, Severity::alert},
                  {15.1, 15, Severity::alert},
                  {15.0, 15, Severity::danger},
                  {0, 0, Severity::danger}});
    expectGrades("battery on mains", [](double charge) { return SeverityUtils::battery(true, charge); },
                 {{49.9, 50, Severity::none}, {15, 15, Severity::none}, {0, 0, Severity::none}});
}

// The limits are 75 and 95 before rounding: 74.9 shows as 75 but stays normal, and 94.9 shows as
// 95 but is still an alert.
TEST(SeverityUtilsTest, TemperatureComparesTheRawValue)
{
    expectGrades("temperature", [](double degrees) { return SeverityUtils::temperature(degrees); },
                 {{25, 25, Severity::none},
                  {74.9, 75, Severity::none},
                  {75, 75, Severity::alert},
                  {94.9, 95, Severity::alert},
                  {95, 95, Severity::danger}});
}

// The stabilizer flag outranks the grid failure: with both set the result is an alert, not a
// danger. The voltage has no part in the severity of these cases and is just rounded, 126.5 to
// 127.
TEST(SeverityUtilsTest, InputVoltage)
{
    const struct {
        bool stabilizer;
        bool gridFailure;
        Severity severity;
    } cases[] = {
        {false, false, Severity::none},
        {true, false, Severity::alert},
        {false, true, Severity::danger},
        {true, true, Severity::alert},
    };
    for (const auto &c : cases) {
        const WithSeverity<int> graded = SeverityUtils::inputVoltage(c.stabilizer, c.gridFailure, 126.5);
        EXPECT_EQ(graded.value, 127);
        EXPECT_EQ(graded.severity, c.severity) << c.stabilizer << c.gridFailure;
    }
}

TEST(SeverityUtilsTest, Flags)
{
    const struct {
        const char *rule;
        // The rule is called while the table is built; the loop below only compares.
        WithSeverity<bool> graded;
        bool value;
        Severity severity;
    } cases[] = {
        {"overload 100 turning off", SeverityUtils::overload(100, true), false, Severity::none},
        {"overload 101 turning off", SeverityUtils::overload(101, true), true, Severity::danger},
        {"overload 150 running", SeverityUtils::overload(150, false), false, Severity::none},
        {"out of battery 5", SeverityUtils::outOfBattery(5), true, Severity::danger},
        {"out of battery 6", SeverityUtils::outOfBattery(6), false, Severity::none},
        {"grid failure", SeverityUtils::gridFailure(true), true, Severity::danger},
        {"no grid failure", SeverityUtils::gridFailure(false), false, Severity::none},
        {"internet up", SeverityUtils::internetConnected(true), true, Severity::none},
        {"internet down", SeverityUtils::internetConnected(false), false, Severity::danger},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.graded.value, c.value) << c.rule;
        EXPECT_EQ(c.graded.severity, c.severity) << c.rule;
    }
}

// The source is the battery during a test, on a grid failure or at zero volts, but only the grid
// failure is graded a danger.
TEST(SeverityUtilsTest, PowerSource)
{
    const struct {
        bool test;
        bool gridFailure;
        double volts;
        PowerSource source;
        Severity severity;
    } cases[] = {
        {false, false, 220, PowerSource::powerGrid, Severity::none},
        {false, false, 0, PowerSource::battery, Severity::none},
        {true, false, 220, PowerSource::battery, Severity::none},
        {false, true, 220, PowerSource::battery, Severity::danger},
    };
    for (const auto &c : cases) {
        const auto graded = SeverityUtils::powerSource(c.test, c.gridFailure, c.volts);
        EXPECT_EQ(graded.value, c.source) << c.test << c.gridFailure << c.volts;
        EXPECT_EQ(graded.severity, c.severity) << c.test << c.gridFailure << c.volts;
    }
    EXPECT_EQ(PowerSource(PowerSource::battery).label(), "Bateria");
    EXPECT_EQ(PowerSource(PowerSource::powerGrid).label(), "Rede\nElétrica");
}

// Halves round away from zero, and NaN becomes 0. Converting a double outside the range of int is
// undefined in C++, so such values must be clamped first: 2147483647.6 would round to one more
// than the largest int.
TEST(SeverityUtilsTest, RoundingSaturatesInsteadOfOverflowing)
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const struct
    {
        double value;
        int rounded;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {1e299, max}, {1e20, max}, {-1e20, min}, {2147483647.6, max}, {std::nan(""), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeverityUtils::round(c.value), c.rounded) << c.value;
    // An absurd temperature is still danger, never a negative value.
    const auto hot = SeverityUtils::temperature(1e299);
    // The value is clamped for display, yet the severity still has to come out as danger.
    EXPECT_EQ(hot.value, max);
    EXPECT_EQ(hot.severity, Severity::danger);
}

} // namespace
