#pragma once

// The UPS rating, from the "F" reply.
struct SpecsModel
{
    double nominalBatteryVoltage = 0.0; // volts
};
