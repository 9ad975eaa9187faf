#pragma once

#include "app/core/data/services/battery_charge/battery_charge_service.h"

// A charge estimate that tests set by hand.
class FakeBatteryChargeService : public BatteryChargeService
{
public:
    std::optional<double> value() const override { return estimate; }
    std::optional<double> lastValue() const override { return estimate; }

    std::optional<double> estimate;
};
