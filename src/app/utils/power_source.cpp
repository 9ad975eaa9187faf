/*
 * Maps UPS readings to battery or mains, and turns that value into display text or a plain
 * identifier.
 */
#include "app/utils/power_source.h"

PowerSource PowerSource::from(bool testInProgress, bool gridFailure, double inputVoltage)
{
    // One condition is enough: a reading of exactly 0 means battery even with both flags false.
    return gridFailure || testInProgress || inputVoltage == 0 ? battery : powerGrid;
}

QString PowerSource::label() const
{
    switch (m_value) {
    case battery:
        return QStringLiteral("Bateria");
    case powerGrid:
        return QStringLiteral("Rede\nElétrica");
    }
    return {};
}

QString PowerSource::name() const
{
    switch (m_value) {
    case battery:
        return QStringLiteral("battery");
    case powerGrid:
        return QStringLiteral("powerGrid");
    }
    return {};
}

QString PowerSource::toString() const
{
    return QStringLiteral("PowerSource.") + name();
}
