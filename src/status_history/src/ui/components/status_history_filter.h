#pragma once

#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/list_screen/filter_panel.h"
#include "status_history/src/interactor/models/state_area.h"
#include "status_history/src/interactor/models/state_helper.h"
#include "status_history/src/interactor/models/status_history_filters.h"

#include <optional>

// "Estado": normal, alert or danger readings.
class StateFilter : public SelectCore
{
    Q_OBJECT

public:
    StateFilter(const std::optional<StateHelper> &current, std::function<void(const StateHelper &)> onChosen,
                QWidget *parent = nullptr);
};

// "Área de ação do Estado": narrows the state to one area; enabled only
// while a state is chosen.
class StateAreaFilter : public SelectCore
{
    Q_OBJECT

public:
    StateAreaFilter(bool enabled, const std::optional<StateArea> &current,
                    std::function<void(const StateArea &)> onChosen, QWidget *parent = nullptr);
};

// The status history's filter panel: the range, then "Estado" and "Área de
// ação do Estado".
class StatusHistoryFilter : public FilterPanel<StatusHistoryFilters>
{
public:
    StatusHistoryFilter(StatusHistoryFilterMap initial, Apply apply);

    // The dialog to show.
    FilterCore *build();

    StateFilter *stateFilter() const { return m_stateFilter; }
    StateAreaFilter *stateAreaFilter() const { return m_stateAreaFilter; }

    // The map keeps the area's name; its condition takes the area's column
    // and its chip the area's text, as the state's chip takes the state's.
    static FilterQuery toQuery(StatusHistoryFilters slot, const FilterType &filter);
    static FilterType toChip(StatusHistoryFilters slot, const FilterType &filter);

    static FilterType stateFilterType(const StateHelper &state);
    static FilterType stateAreaFilterType(const StateArea &area);

private:
    void chooseState(const StateHelper &state);
    void chooseArea(const StateArea &area);

    QPointer<StateFilter> m_stateFilter;
    QPointer<StateAreaFilter> m_stateAreaFilter;
};
