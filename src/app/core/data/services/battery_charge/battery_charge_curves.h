#pragma once

// The voltage-to-charge curves of a 12-volt lead-acid battery and the helpers
// of the estimator. Voltages are 12-volt equivalents.
namespace BatteryChargeCurves {

// x rounded to `decimals` decimals.
double rounded(double x, int decimals);

// Charge while charging, from a rising mean voltage.
double recharge(double volts);
// Charge while discharging, from a falling mean voltage.
double discharge(double volts);
// Readings averaged at a given output load in percent (about one per second).
int windowSize(int load);
// Percent added per minute of the charger's constant-voltage phase, learnt
// from the minutes the last one lasted; the built-in rate when unknown.
double incrementRate(int peakMinutes);

inline constexpr double defaultIncrementRate = 0.3816;
inline constexpr double peakVoltage = 14.2;
inline constexpr double floatLow = 13.5;
inline constexpr double floatHigh = 13.6;

} // namespace BatteryChargeCurves
