#pragma once

#include <optional>

// The estimated battery charge in percent.
class BatteryChargeService
{
public:
    virtual ~BatteryChargeService() = default;

    // The published estimate (at most two decimals, at most 100), absent
    // until the first reading has been handled.
    virtual std::optional<double> value() const = 0;
    // `value` as it was when the latest reading began to be handled.
    virtual std::optional<double> lastValue() const = 0;
};
