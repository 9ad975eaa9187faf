#include "app/core/data/services/battery_charge/battery_charge_curves.h"

#include <cmath>

namespace BatteryChargeCurves {

double rounded(double x, int decimals)
{
    // The nearest value with `decimals` decimals, halves away from zero. A
    // whole number over a power of ten gives the double that the decimal's
    // text reads back as, so the estimate shows and stores as it was worked.
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

double recharge(double volts)
{
    const double ln = rounded(std::log(volts), 9);
    if (volts > 12.7)
        return 616.6167 * ln - 1564.0877;
    if (volts >= 12.6)
        return 189.9493 * ln - 479.5201;
    return 1;
}

double discharge(double volts)
{
    if (volts > 13)
        return 100;
    if (volts >= 11.1)
        return 51.2945 * std::sin(1.3335 * volts + 3.245) + 48.8687;
    if (volts > 10.2)
        return 0.0187 * volts * volts * volts + 0.2966 * volts * volts - 0.1989 * volts - 48.436;
    return 0;
}

int windowSize(int load)
{
    if (load < 0 || load > 100)
        return 5;
    const long long l = load;
    const double size = 3.8658e-7 * double(l * l * l * l) - 2.2855e-5 * double(l * l * l)
        - 0.0012 * double(l * l) - 0.9306 * double(l) + 99.6361;
    return int(std::round(size));
}

double incrementRate(int peakMinutes)
{
    // A learnt duration of zero or less (a damaged or hand-edited key) would
    // divide by zero or run the charge backwards.
    if (peakMinutes <= 0)
        return defaultIncrementRate;
    return rounded((100 - (616.6167 * std::log(peakVoltage) - 1564.0877)) / peakMinutes, 4);
}

} // namespace BatteryChargeCurves
