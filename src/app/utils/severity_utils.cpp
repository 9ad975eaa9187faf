/*
 * Turns raw UPS readings into the value to show paired with its severity. Each grading function
 * works from its arguments alone, with no shared state, so they can be called in any order. The
 * functions that take a double pass it through round() for display, while the severity may come
 * from the raw number, the rounded one or flags only.
 */
#include "app/utils/severity_utils.h"

#include <cmath>
#include <limits>

int SeverityUtils::round(double value)
{
    // A cast of a value outside int's range is undefined (on x86 it gives
    // INT_MIN): saturate instead, and read NaN as 0.
    if (std::isnan(value))
        return 0;
    // Rounding comes before the range checks, and those come before the cast, so infinities
    // saturate too.
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

WithSeverity<int> SeverityUtils::inputVoltage(bool stabilizerActive, bool gridFailure, double volts)
{
    Severity severity = Severity::none;
    // The stabilizer is tested first: with both flags set the result is alert, not danger. The
    // voltage itself does not affect the grade.
    if (stabilizerActive)
        severity = Severity::alert;
    else if (gridFailure)
        severity = Severity::danger;
    return {round(volts), severity};
}

WithSeverity<int> SeverityUtils::power(int load)
{
    // 70 is still none, 71 to 89 is alert, and 90 upwards is danger.
    Severity severity = Severity::none;
    if (load >= 90)
        severity = Severity::danger;
    else if (load > 70)
        severity = Severity::alert;
    return {load, severity};
}

WithSeverity<int> SeverityUtils::frequency(bool gridFailure, double hertz)
{
    const int rounded = round(hertz);
    Severity severity = Severity::none;
    // Compares the rounded value: 58.4 becomes 58 and is graded, 58.5 becomes 59 and is not.
    if (rounded <= 58 || rounded >= 62)
        severity = gridFailure ? Severity::danger : Severity::alert;
    return {rounded, severity};
}

WithSeverity<int> SeverityUtils::battery(bool onPowerGrid, double charge)
{
    Severity severity = Severity::none;
    if (!onPowerGrid) {
        // Compares the raw charge: 15.4 is shown as 15 but is alert, not danger.
        if (charge <= 15)
            severity = Severity::danger;
        else if (charge < 50)
            severity = Severity::alert;
    }
    return {round(charge), severity};
}

WithSeverity<int> SeverityUtils::temperature(double degrees)
{
    Severity severity = Severity::none;
    // Also raw: 74.6 is shown as 75 and stays none.
    if (degrees >= 95)
        severity = Severity::danger;
    else if (degrees >= 75)
        severity = Severity::alert;
    return {round(degrees), severity};
}

WithSeverity<PowerSource> SeverityUtils::powerSource(bool testInProgress, bool gridFailure, double inputVolts)
{
    return {PowerSource::from(testInProgress, gridFailure, inputVolts),
            gridFailure ? Severity::danger : Severity::none};
}

WithSeverity<bool> SeverityUtils::internetConnected(bool connected)
{
    return {connected, connected ? Severity::none : Severity::danger};
}

WithSeverity<bool> SeverityUtils::gridFailure(bool flag)
{
    return {flag, flag ? Severity::danger : Severity::none};
}

WithSeverity<bool> SeverityUtils::overload(int load, bool shutdownInProgress)
{
    const bool overloaded = load > 100 && shutdownInProgress;
    return {overloaded, overloaded ? Severity::danger : Severity::none};
}

WithSeverity<bool> SeverityUtils::outOfBattery(int charge)
{
    const bool empty = charge <= 5;
    return {empty, empty ? Severity::danger : Severity::none};
}
