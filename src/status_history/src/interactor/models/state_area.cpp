/*
 * Gives the five areas their texts: the name the select stores, the label it shows and the column
 * the query needs. Lookup by name and the select's options both walk the one list in values(), so
 * an area left out of that list can be neither found nor offered. The column is computed from the
 * name, so renaming an area also changes the column the query asks for.
 */
#include "status_history/src/interactor/models/state_area.h"

const std::vector<StateArea> &StateArea::values()
{
    static const std::vector<StateArea> all{StateArea(inputVoltage), StateArea(temperature), StateArea(batteryCharge),
                                            StateArea(frequency), StateArea(power)};
    return all;
}

std::optional<StateArea> StateArea::byName(const QString &name)
{
    for (const StateArea &area : values()) {
        if (area.name() == name)
            return area;
    }
    // An unknown or empty name gives no area, so callers test the result before using it.
    return std::nullopt;
}

std::vector<SelectListModel> StateArea::options()
{
    std::vector<SelectListModel> items;
    for (const StateArea &area : values())
        items.push_back({area.label(), area.name()});
    return items;
}

QString StateArea::name() const
{
    switch (m_value) {
    case inputVoltage:
        return QStringLiteral("inputVoltage");
    case temperature:
        return QStringLiteral("temperature");
    case batteryCharge:
        return QStringLiteral("batteryCharge");
    case frequency:
        return QStringLiteral("frequency");
    case power:
        return QStringLiteral("power");
    }
    return {};
}

QString StateArea::label() const
{
    switch (m_value) {
    case inputVoltage:
        return QStringLiteral("Tensão de entrada");
    case temperature:
        return QStringLiteral("Temperatura");
    case batteryCharge:
        return QStringLiteral("Carga da bateria");
    case frequency:
        return QStringLiteral("Frequência");
    case power:
        return QStringLiteral("Potência de saída");
    }
    return {};
}

QString StateArea::field() const
{
    const QString text = name();
    QString column;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The test i > 0 comes first because it keeps text.at(i - 1) from reading before the
        // start. In "batteryCharge" the C at index 7 follows a lower-case y, so the result is
        // "battery_charge".
        if (c.isUpper() && i > 0 && text.at(i - 1).isLower())
            column += QLatin1Char('_');
        column += c.toLower();
    }
    return column;
}
