#pragma once

#include "app/core/ui/controls/select_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// The areas the "Área de ação do Estado" select narrows a state to. The
// select stores the name; the query takes the column it names (`field`).
class StateArea
{
public:
    enum Value { inputVoltage, temperature, batteryCharge, frequency, power };

    static const std::vector<StateArea> &values();
    static std::optional<StateArea> byName(const QString &name);
    static std::vector<SelectListModel> options();

    Value value() const { return m_value; }
    QString name() const;
    QString label() const;
    // The name as a column: an underscore before each capital that follows
    // a lower-case letter, all lower-cased ("inputVoltage" is
    // "input_voltage").
    QString field() const;

    bool operator==(const StateArea &) const = default;

private:
    explicit StateArea(Value value) : m_value(value) {}
    Value m_value;
};
