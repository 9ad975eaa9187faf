/*
 * Gives the grades their stored names and their Portuguese labels. Lookup by name and the select's
 * options both read values(), whose order is also the order of the options.
 */
#include "status_history/src/interactor/models/state_helper.h"

const std::vector<StateHelper> &StateHelper::values()
{
    static const std::vector<StateHelper> all{StateHelper(none), StateHelper(alert), StateHelper(danger)};
    return all;
}

std::optional<StateHelper> StateHelper::byName(const QString &name)
{
    for (const StateHelper &state : values()) {
        if (state.name() == name)
            return state;
    }
    // No match is not the same as the grade "none": an empty result means that no grade was named,
    // while "none" is a grade that can be chosen and filtered by.
    return std::nullopt;
}

std::vector<SelectListModel> StateHelper::options()
{
    std::vector<SelectListModel> items;
    for (const StateHelper &state : values())
        items.push_back({state.label(), state.name()});
    return items;
}

QString StateHelper::name() const
{
    switch (m_value) {
    case none:
        return QStringLiteral("none");
    case alert:
        return QStringLiteral("alert");
    case danger:
        return QStringLiteral("danger");
    }
    return {};
}

QString StateHelper::label() const
{
    switch (m_value) {
    case none:
        return QStringLiteral("Nenhum");
    case alert:
        return QStringLiteral("Alerta");
    case danger:
        return QStringLiteral("Perigo");
    }
    return {};
}
