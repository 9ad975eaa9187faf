#pragma once

#include "app/core/models/filter_query.h"
#include "app/core/models/filter_type.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// The filters a list screen shows, one per slot of the screen's own slot
// enumeration (dates, times and the screen's choices). The map is what the
// chips and the filter dialog show; the queries made from it are what the
// table loads and exports.
template <typename Slot>
using FilterMap = QMap<Slot, FilterType>;

// The four slots of the date and time range, which every list screen has.
template <typename Slot>
struct RangeSlots {
    Slot initialDate;
    Slot finalDate;
    Slot initialTime;
    Slot finalTime;
};

namespace FilterMaps {

// How a screen turns one entry into the condition it queries with (a select
// may store a name that the query spells another way).
template <typename Slot>
using ToQuery = std::function<FilterQuery(Slot, const FilterType &)>;

// How a screen shows one entry as a chip (same name-to-text turns).
template <typename Slot>
using ToChip = std::function<FilterType(Slot, const FilterType &)>;

// Whether removing the chip of `key` takes `filter` with it.
using Removes = std::function<bool(const QString &key, const FilterType &filter)>;

// The rule of every list: a chip takes away every filter whose column
// contains its key, so the range chip ("created_at") takes both times too.
inline bool columnContainsKey(const QString &key, const FilterType &filter)
{
    return filter.column.contains(key);
}

// The conditions of a map, in slot order; time entries never reach a query
// (the chosen times are already part of the range's date-times).
template <typename Slot>
QList<FilterQuery> queriesOf(const FilterMap<Slot> &map, const ToQuery<Slot> &toQuery = {})
{
    QList<FilterQuery> queries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().kind == FilterType::Kind::time)
            continue;
        queries.append(toQuery ? toQuery(it.key(), it.value()) : static_cast<const FilterQuery &>(it.value()));
    }
    return queries;
}

// The chips of a map, in slot order (the table joins the dates into one
// range chip and shows none for the times).
template <typename Slot>
QList<FilterType> chipsOf(const FilterMap<Slot> &map, const ToChip<Slot> &toChip = {})
{
    QList<FilterType> chips;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        chips.append(toChip ? toChip(it.key(), it.value()) : it.value());
    return chips;
}

// The map after the chip of `key` was removed.
template <typename Slot>
FilterMap<Slot> withoutChip(FilterMap<Slot> map, const QString &key, const Removes &removes = columnContainsKey)
{
    for (auto it = map.begin(); it != map.end();) {
        if (removes(key, it.value()))
            it = map.erase(it);
        else
            ++it;
    }
    return map;
}

} // namespace FilterMaps
