#pragma once

#include "app/utils/list_screen/filter_map.h"

// The slots of the log's filter map, in chip order.
enum class EventsAndFailuresFilters { initialDate, finalDate, initialTime, finalTime, event, alert };

using EventsAndFailuresFilterMap = FilterMap<EventsAndFailuresFilters>;

inline constexpr RangeSlots<EventsAndFailuresFilters> eventsAndFailuresRangeSlots{
    EventsAndFailuresFilters::initialDate, EventsAndFailuresFilters::finalDate,
    EventsAndFailuresFilters::initialTime, EventsAndFailuresFilters::finalTime};
