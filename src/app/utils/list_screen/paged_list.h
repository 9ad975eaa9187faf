#pragma once

#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/table_page_request.h"
#include "app/utils/data_table_control.h"
#include "app/utils/list_screen/filter_map.h"

#include <QList>

#include <cstdint>
#include <optional>

// What the state holder of a list screen keeps between its states: the page
// shown with the filters it shows, whether the last load failed, which load
// is the newest, and the total of the filter last counted.
//
//   const auto ticket = list.beginLoad(control);   // at the start of a load
//   ...                                            // the query runs
//   if (list.finish(ticket, page, filters))        // false: a newer load runs
//       emit the success state of list.page(), list.filters();
//   if (list.insertLive(row)) emit it too;         // a row stored meanwhile
// Which live rows a list puts on top of page 1: every row, even under
// filters it may not match (the events log), or only while no filter is
// applied (a filtered page then keeps its rows until the next load).
enum class LiveRows { onFirstPage, onUnfilteredFirstPage };

// What a stored row does to the total counted last: it grows by one (a
// table whose rows are only added), or it is counted again at the next load
// (a table whose store also deletes rows as it adds one, such as the status
// history's retention).
enum class StoredRows { grow, recount };

template <typename Row, typename Slot>
class PagedList
{
public:
    using Page = ListResponseModel<Row>;
    using Filters = FilterMap<Slot>;

    struct Ticket {
        std::uint64_t load = 0;
        // What the load asks the table for: the control's page, rows per
        // page and sort, with the total of its filters when an earlier load
        // counted them (no COUNT again) and the keys of the page shown (the
        // next, previous or same page continue from its rows).
        TablePageRequest request;
    };

    explicit PagedList(LiveRows live = LiveRows::onFirstPage, StoredRows stored = StoredRows::grow)
        : m_live(live), m_stored(stored)
    {
        m_page.page = 0;
    }

    const Page &page() const { return m_page; }
    const Filters &filters() const { return m_filters; }
    bool hasFailed() const { return m_failed; }
    bool isLoading() const { return m_pending > 0; }
    // Whether the filters of the newest load are not empty.
    bool hasFilters() const { return !m_requested.filters().isEmpty(); }

    // A load of `control` starts; only the newest one's outcome counts. A
    // page move or a sort of the filters counted last needs no new count.
    Ticket beginLoad(const DataTableControl &control)
    {
        ++m_pending;
        m_requested = control;
        m_storedDuringLoad = 0;
        TablePageRequest request;
        request.rowsPerPage = control.rowsPerPage();
        request.page = control.page();
        request.isAsc = control.isAsc();
        request.orderBy = control.orderBy();
        if (m_counted && m_countedFilters == control.filters()) {
            request.knownTotal = m_count;
            request.from = m_page.keys;
        }
        return {++m_lastLoad, std::move(request)};
    }

    // Takes the page of load `ticket`; false, changing nothing, when a later
    // load has started since.
    bool finish(Ticket ticket, Page page, Filters filters)
    {
        if (!settle(ticket))
            return false;
        m_failed = false;
        bool countTrusted = true;
        if (ticket.request.knownTotal && m_storedDuringLoad > 0) {
            // Rows stored while it ran are on its page but not in the total
            // it was given.
            if (m_requested.filters().isEmpty() && m_stored == StoredRows::grow) {
                page.totalItems += m_storedDuringLoad;
                page.totalPages = Page::pageCount(page.totalItems, m_requested.rowsPerPage());
            } else {
                countTrusted = false;
            }
        }
        m_page = std::move(page);
        m_filters = std::move(filters);
        m_rowsPerPage = m_requested.rowsPerPage();
        m_counted = countTrusted;
        m_countedFilters = m_requested.filters();
        m_count = m_page.totalItems;
        return true;
    }

    // Load `ticket` failed; false when a later load has started since. The
    // page kept is the last one shown; the next load counts again.
    bool fail(Ticket ticket)
    {
        if (!settle(ticket))
            return false;
        m_failed = true;
        m_counted = false;
        return true;
    }

    // Every row is gone (the table was emptied): page 1 of nothing, with
    // the filter map kept, since the control still applies those filters.
    // The total of any filter is now known to be 0, so later rows stored
    // come on top of it.
    void empty()
    {
        m_page = Page{}; // page 1, no rows, no pages
        m_failed = false;
        m_counted = true;
        m_countedFilters = m_requested.filters();
        m_count = 0;
    }

    // The screen changed the table itself (rows deleted or stored again):
    // the next load counts again and reads its page without the shown
    // page's keys.
    void tableChanged()
    {
        m_counted = false;
        m_page.keys.reset();
    }

    // A row just stored goes on top of page 1, whatever the sort: a full page
    // keeps its length and the total grows by one. Without filters the page
    // count follows the total (the row is one of the table's); under filters
    // it stays, since the row may match none of them and a page counted from
    // it could come back empty. Nothing changes (false) unless page 1 is
    // shown: not while a load runs (its result already holds every row
    // stored before it ran), not after a failed load (only the next load
    // replaces the error), not on a later page, and not under filters when
    // the list takes live rows only without them.
    bool insertLive(Row row)
    {
        if (m_pending > 0)
            ++m_storedDuringLoad;
        const bool filteredOut = m_live == LiveRows::onUnfilteredFirstPage && hasFilters();
        if (m_pending > 0 || m_failed || m_page.page != 1 || filteredOut) {
            if (m_pending == 0)
                noteStoredRow();
            return false;
        }
        QList<Row> items = m_page.items;
        items.prepend(std::move(row));
        if (items.size() > m_rowsPerPage)
            items.removeLast();
        m_page.items = std::move(items);
        // The page's rows changed: its keys no longer name them.
        m_page.keys.reset();
        ++m_page.totalItems;
        if (!hasFilters())
            m_page.totalPages = Page::pageCount(m_page.totalItems, m_rowsPerPage);
        noteStoredRow();
        return true;
    }

private:
    // The whole table's total just grows by a stored row; a filtered total
    // must be counted again (the row may lie outside the filters).
    void noteStoredRow()
    {
        if (m_counted && m_countedFilters.isEmpty() && m_stored == StoredRows::grow)
            ++m_count;
        else
            m_counted = false;
    }

    bool settle(Ticket ticket)
    {
        if (m_pending > 0)
            --m_pending;
        return ticket.load == m_lastLoad;
    }

    LiveRows m_live;
    StoredRows m_stored;
    Page m_page;
    Filters m_filters;
    bool m_failed = false;
    int m_pending = 0;
    std::uint64_t m_lastLoad = 0;
    DataTableControl m_requested;
    int m_rowsPerPage = 10;
    bool m_counted = false;
    QList<FilterQuery> m_countedFilters;
    int m_count = 0;
    int m_storedDuringLoad = 0;
};
