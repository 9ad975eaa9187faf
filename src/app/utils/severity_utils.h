#pragma once

#include "app/utils/power_source.h"
#include "app/utils/with_severity.h"

// The grading rules of a reading. Each is a pure function of the raw values.
// Values shown are rounded half away from zero; which threshold compares the
// rounded and which the raw value is part of each rule.
class SeverityUtils
{
public:
    static WithSeverity<int> inputVoltage(bool stabilizerActive, bool gridFailure, double volts);
    static WithSeverity<int> power(int load);
    static WithSeverity<int> frequency(bool gridFailure, double hertz);
    static WithSeverity<int> battery(bool onPowerGrid, double charge);
    static WithSeverity<int> temperature(double degrees);
    static WithSeverity<PowerSource> powerSource(bool testInProgress, bool gridFailure, double inputVolts);
    static WithSeverity<bool> internetConnected(bool connected);
    static WithSeverity<bool> gridFailure(bool flag);
    static WithSeverity<bool> overload(int load, bool shutdownInProgress);
    static WithSeverity<bool> outOfBattery(int charge);

    static int round(double value);
};
