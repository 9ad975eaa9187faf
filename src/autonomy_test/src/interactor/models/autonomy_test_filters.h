#pragma once

#include "app/utils/list_screen/filter_map.h"

// The slots of the autonomy-test list's filter map, in chip order.
enum class AutonomyTestFilters { initialDate, finalDate, initialTime, finalTime, test };

using AutonomyTestFilterMap = FilterMap<AutonomyTestFilters>;

inline constexpr RangeSlots<AutonomyTestFilters> autonomyTestRangeSlots{
    AutonomyTestFilters::initialDate, AutonomyTestFilters::finalDate, AutonomyTestFilters::initialTime,
    AutonomyTestFilters::finalTime};
