#pragma once

#include "app/utils/list_screen/filter_map.h"

// The slots of the task list's filter map, in chip order.
enum class ScheduledTasksFilters { initialDate, finalDate, initialTime, finalTime, event, frequency };

using ScheduledTasksFilterMap = FilterMap<ScheduledTasksFilters>;

inline constexpr RangeSlots<ScheduledTasksFilters> scheduledTasksRangeSlots{
    ScheduledTasksFilters::initialDate, ScheduledTasksFilters::finalDate, ScheduledTasksFilters::initialTime,
    ScheduledTasksFilters::finalTime};
