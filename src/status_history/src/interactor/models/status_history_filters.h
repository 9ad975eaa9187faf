#pragma once

#include "app/utils/list_screen/filter_map.h"

// The slots of the status history's filter map, in chip order.
enum class StatusHistoryFilters { initialDate, finalDate, initialTime, finalTime, state, stateArea };

using StatusHistoryFilterMap = FilterMap<StatusHistoryFilters>;

inline constexpr RangeSlots<StatusHistoryFilters> statusHistoryRangeSlots{
    StatusHistoryFilters::initialDate, StatusHistoryFilters::finalDate, StatusHistoryFilters::initialTime,
    StatusHistoryFilters::finalTime};
