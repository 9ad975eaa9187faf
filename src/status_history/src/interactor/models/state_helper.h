#pragma once

#include "app/core/ui/controls/select_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// The grades the "Estado" select offers: the value is the name the query
// understands, the label what the select and the chip show.
class StateHelper
{
public:
    enum Value { none, alert, danger };

    static const std::vector<StateHelper> &values();
    static std::optional<StateHelper> byName(const QString &name);
    static std::vector<SelectListModel> options();

    Value value() const { return m_value; }
    QString name() const;
    QString label() const;

    bool operator==(const StateHelper &) const = default;

private:
    explicit StateHelper(Value value) : m_value(value) {}
    Value m_value;
};
