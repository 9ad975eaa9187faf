#pragma once

#include <QString>

// Where the load is being fed from. `label()` is the text the status widgets show.
class PowerSource
{
public:
    enum Value : int {
        battery,
        powerGrid,
    };

    // The default exists for containers and meta-types only.
    constexpr PowerSource() : m_value(powerGrid) {}
    constexpr PowerSource(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // On battery when the UPS reports a mains failure or a battery test, or when
    // it reads no input voltage at all.
    static PowerSource from(bool testInProgress, bool gridFailure, double inputVoltage);

    QString label() const;
    QString name() const;
    QString toString() const;

private:
    Value m_value;
};
