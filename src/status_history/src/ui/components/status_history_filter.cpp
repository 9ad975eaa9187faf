/*
 * Builds the two selects for state and area and keeps the filter map in step with them. A choice
 * goes from the select's callback through byName() to chooseState() or chooseArea(), which store a
 * filter and then refresh the select. The map holds plain names; toQuery() and toChip() make the
 * query's and the chip's form from copies, so the stored names can still be looked up when the
 * panel is built again.
 */
#include "status_history/src/ui/components/status_history_filter.h"

#include "app/core/ui/list_screen/filter_select_row.h"

namespace {

// Empty both when the slot is unset and when its text names no grade; the select then starts
// without a selected label.
std::optional<StateHelper> stateOf(const StatusHistoryFilterMap &map)
{
    if (!map.contains(StatusHistoryFilters::state))
        return std::nullopt;
    return StateHelper::byName(map.value(StatusHistoryFilters::state).value.toString());
}

std::optional<StateArea> areaOf(const StatusHistoryFilterMap &map)
{
    if (!map.contains(StatusHistoryFilters::stateArea))
        return std::nullopt;
    return StateArea::byName(map.value(StatusHistoryFilters::stateArea).value.toString());
}

} // namespace

StateFilter::StateFilter(const std::optional<StateHelper> &current, std::function<void(const StateHelper &)> onChosen,
                         QWidget *parent)
    : SelectCore({.items = StateHelper::options(),
                  .onChanged =
                      [onChosen](const QVariant &value) {
                          // The select hands back the stored name, not the label. A value that
                          // names no grade, or an empty callback, is passed over without a change.
                          if (const auto state = StateHelper::byName(value.toString()); state && onChosen)
                              onChosen(*state);
                      },
                  .label = QStringLiteral("Estado"),
                  .enabled = true,
                  .width = 344,
                  .selectedLabel = current ? std::optional<QString>(current->label()) : std::nullopt},
                 parent)
{
    setObjectName(QStringLiteral("stateFilter"));
}

StateAreaFilter::StateAreaFilter(bool enabled, const std::optional<StateArea> &current,
                                 std::function<void(const StateArea &)> onChosen, QWidget *parent)
    : SelectCore({.items = StateArea::options(),
                  .onChanged =
                      [onChosen](const QVariant &value) {
                          if (const auto area = StateArea::byName(value.toString()); area && onChosen)
                              onChosen(*area);
                      },
                  .label = QStringLiteral("Área de ação do Estado"),
                  .enabled = enabled,
                  .width = 344,
                  .selectedLabel = current ? std::optional<QString>(current->label()) : std::nullopt},
                 parent)
{
    setObjectName(QStringLiteral("stateAreaFilter"));
}

// The panel is given toQuery() here, so its conditions use column names although its map holds
// area names.
StatusHistoryFilter::StatusHistoryFilter(StatusHistoryFilterMap initial, Apply apply)
    : FilterPanel(std::move(initial), statusHistoryRangeSlots, std::move(apply), &StatusHistoryFilter::toQuery)
{
}

FilterCore *StatusHistoryFilter::build()
{
    auto *row = new FilterSelectRow;
    row->setObjectName(QStringLiteral("statusHistoryFilterRow"));
    m_stateFilter = new StateFilter(stateOf(m_map), [this](const StateHelper &state) { chooseState(state); }, row);
    // A map that already holds a state opens with the area select enabled, so an earlier choice
    // can be changed at once. Both callbacks capture this panel, which must therefore outlive the
    // selects' use of them.
    m_stateAreaFilter = new StateAreaFilter(m_map.contains(StatusHistoryFilters::state), areaOf(m_map),
                                            [this](const StateArea &area) { chooseArea(area); }, row);
    row->add(m_stateFilter);
    row->add(m_stateAreaFilter);
    return dialog(row);
}

// Stores the state and unlocks the area. An area chosen before stays in the map, so going from
// "alert" to "danger" keeps the same area.
void StatusHistoryFilter::chooseState(const StateHelper &state)
{
    m_map.insert(StatusHistoryFilters::state, stateFilterType(state));
    // The pointers are QPointers and turn null when the dialog's widgets are destroyed, so the map
    // can be updated without them.
    if (m_stateFilter) {
        // Props are replaced as a whole: the current ones are copied, one field is changed and the
        // rest, with the callback, is set back as it was.
        SelectCore::Props p = m_stateFilter->props();
        p.selectedLabel = state.label();
        m_stateFilter->setProps(std::move(p));
    }
    if (m_stateAreaFilter) {
        SelectCore::Props p = m_stateAreaFilter->props();
        p.enabled = true;
        m_stateAreaFilter->setProps(std::move(p));
    }
}

void StatusHistoryFilter::chooseArea(const StateArea &area)
{
    // An area narrows a state: none without one.
    if (!m_map.contains(StatusHistoryFilters::state))
        return;
    // The map is written before the select is refreshed, so the choice is kept even when the
    // widget is gone.
    m_map.insert(StatusHistoryFilters::stateArea, stateAreaFilterType(area));
    if (m_stateAreaFilter) {
        SelectCore::Props p = m_stateAreaFilter->props();
        p.selectedLabel = area.label();
        m_stateAreaFilter->setProps(std::move(p));
    }
}

FilterType StatusHistoryFilter::stateFilterType(const StateHelper &state)
{
    return FilterType(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal, state.name());
}

// The value is the area's name, although the condition needs a column; toQuery() makes that change
// later.
FilterType StatusHistoryFilter::stateAreaFilterType(const StateArea &area)
{
    return FilterType(QStringLiteral("Área de ação do Estado"), QStringLiteral("state_area"), SqlOperator::equal,
                      area.name());
}

FilterQuery StatusHistoryFilter::toQuery(StatusHistoryFilters slot, const FilterType &filter)
{
    FilterQuery query = filter;
    if (slot == StatusHistoryFilters::stateArea) {
        // An area named "inputVoltage" goes to the query as "input_voltage". A name that matches
        // no area passes unchanged, as the state's value does, since its name is already what the
        // query takes.
        if (const auto area = StateArea::byName(filter.value.toString()))
            query.value = area->field();
    }
    return query;
}

// Changes the value alone, so the chip keeps the filter's title and key: "danger" becomes
// "Perigo", "power" becomes "Potência de saída". A name that cannot be matched is shown as it is.
FilterType StatusHistoryFilter::toChip(StatusHistoryFilters slot, const FilterType &filter)
{
    FilterType chip = filter;
    if (slot == StatusHistoryFilters::state) {
        if (const auto state = StateHelper::byName(filter.value.toString()))
            chip.value = state->label();
    } else if (slot == StatusHistoryFilters::stateArea) {
        if (const auto area = StateArea::byName(filter.value.toString()))
            chip.value = area->label();
    }
    return chip;
}
