#pragma once

#include "app/core/models/date_filter.h"
#include "app/core/models/time_filter.h"
#include "app/core/ui/table/filter_core.h"
#include "app/utils/list_screen/filter_map.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The filter panel of a list screen, shown by the table's "Filtrar" inside
// the kit's FilterCore: it keeps its own filter map (a copy of the page's),
// stores every date, time and choice the user picks in it, and hands the
// page the map's queries with the map on "Filtrar", or empty ones on
// "Limpar Filtro". It lives as long as its dialog; a screen derives from it
// for its own selects and builds them with `dialog(extraRow)`.
template <typename Slot>
class FilterPanel : public QObject
{
public:
    using Map = FilterMap<Slot>;
    using Apply = std::function<void(const QList<FilterQuery> &queries, const Map &map)>;

    FilterPanel(Map initial, RangeSlots<Slot> range, Apply apply, FilterMaps::ToQuery<Slot> toQuery = {})
        : m_map(std::move(initial)), m_range(range), m_apply(std::move(apply)), m_toQuery(std::move(toQuery))
    {
    }

    const Map &map() const { return m_map; }
    FilterCore *core() const { return m_core; }

    // The dialog's content: the range of the map, `extraRow` (taken over)
    // under it. The panel becomes the dialog's child.
    FilterCore *dialog(QWidget *extraRow)
    {
        FilterCore::Props props;
        props.extraFilters = extraRow;
        props.startDate = dateOf(m_range.initialDate);
        props.endDate = dateOf(m_range.finalDate);
        props.startTime = timeOf(m_range.initialTime);
        props.endTime = timeOf(m_range.finalTime);
        props.onStartDate = [this](const QDateTime &start) { pickStartDate(start); };
        props.onEndDate = [this](const QDateTime &end) { pickEndDate(end); };
        props.onStartTime = [this](const QTime &time, const QDateTime &start) { pickStartTime(time, start); };
        props.onEndTime = [this](const QTime &time, const QDateTime &end) { pickEndTime(time, end); };
        // The map's date entries hold the same bounds the dialog offers.
        props.onFilter = [this](const QList<FilterType> &) { apply(); };
        props.onClear = [this] { clear(); };
        if (m_now)
            props.now = m_now;
        m_core = new FilterCore(std::move(props));
        setParent(m_core);
        return m_core;
    }

    // The dialog's picks, with the bound it composed: a time also moves its
    // end of the range to that time.
    void pickStartDate(const QDateTime &start) { m_map.insert(m_range.initialDate, DateFilter::start(start)); }
    void pickEndDate(const QDateTime &end) { m_map.insert(m_range.finalDate, DateFilter::end(end)); }
    void pickStartTime(const QTime &time, const QDateTime &start)
    {
        m_map.insert(m_range.initialTime, TimeFilter::start(time));
        m_map.insert(m_range.initialDate, DateFilter::start(start));
    }
    void pickEndTime(const QTime &time, const QDateTime &end)
    {
        m_map.insert(m_range.finalTime, TimeFilter::end(time));
        m_map.insert(m_range.finalDate, DateFilter::end(end));
    }

    // "Filtrar": the map's conditions and the map itself go to the page.
    void apply()
    {
        if (m_apply)
            m_apply(FilterMaps::queriesOf(m_map, m_toQuery), m_map);
    }

    // "Limpar Filtro": no filter at all.
    void clear()
    {
        m_map.clear();
        if (m_apply)
            m_apply({}, {});
    }

    // The clock the dialog composes times on (tests fix it).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    Map m_map;

private:
    std::optional<QDateTime> dateOf(Slot slot) const
    {
        if (!m_map.contains(slot))
            return std::nullopt;
        return m_map.value(slot).value.toDateTime();
    }
    std::optional<QTime> timeOf(Slot slot) const
    {
        if (!m_map.contains(slot))
            return std::nullopt;
        return m_map.value(slot).value.toTime();
    }

    RangeSlots<Slot> m_range;
    Apply m_apply;
    FilterMaps::ToQuery<Slot> m_toQuery;
    std::function<QDateTime()> m_now;
    QPointer<FilterCore> m_core;
};
