#pragma once

#include "app/utils/list_screen/paged_list.h"
#include "platform/bloc/bloc.h"

#include <QString>

#include <optional>

// The state holder of a list screen: a load emits the loading state, then a
// success state with the page and the filter map to show, or an error state;
// a row stored meanwhile goes on top of page 1 (see PagedList). A screen
// derives from it with its own events and states and supplies the query and
// the three states:
//
//   QCoro::Task<Page> fetch(const DataTableControl &, const TablePageRequest &) override;
//   StatePtr loadingState() const override;
//   StatePtr successState(const Page &, const Filters &) const override;
//   StatePtr errorState() const override;
//
// and its load handler does `co_await loadPage(event.control, event.filters);`.
// Results that arrive after close() change nothing.
template <typename Event, typename State, typename Row, typename Slot>
class PagedListBloc : public Bloc<Event, State>
{
public:
    using Base = Bloc<Event, State>;
    using typename Base::StatePtr;
    using List = PagedList<Row, Slot>;
    using Page = typename List::Page;
    using Filters = typename List::Filters;

    const Page &currentPage() const { return m_list.page(); }
    const Filters &currentFilters() const { return m_list.filters(); }
    const List &list() const { return m_list; }

protected:
    explicit PagedListBloc(StatePtr initial, LiveRows live = LiveRows::onFirstPage,
                           StoredRows stored = StoredRows::grow)
        : Base(std::move(initial)), m_list(live, stored)
    {
    }

    // One page of `control` with its filters, read as `request` asks (see
    // PagedList::Ticket).
    virtual QCoro::Task<Page> fetch(const DataTableControl &control, const TablePageRequest &request) = 0;
    virtual StatePtr loadingState() const = 0;
    virtual StatePtr successState(const Page &page, const Filters &filters) const = 0;
    virtual StatePtr errorState() const = 0;

    QCoro::Task<> loadPage(DataTableControl control, std::optional<Filters> filters)
    {
        const auto ticket = m_list.beginLoad(control);
        this->emitState(loadingState());
        std::optional<Page> page;
        try {
            QCoro::Task<Page> fetching = fetch(control, ticket.request);
            page = co_await fetching;
        } catch (const std::exception &error) {
            qWarning("List load failed: %s", error.what());
        } catch (...) {
            qWarning("List load failed");
        }
        if (this->isClosed())
            co_return;
        if (!page) {
            if (m_list.fail(ticket))
                this->emitState(errorState());
            co_return;
        }
        if (m_list.finish(ticket, std::move(*page), filters.value_or(Filters{})))
            this->emitState(successState(m_list.page(), m_list.filters()));
    }

    // The screen changed the table itself; see PagedList::tableChanged.
    void tableChanged() { m_list.tableChanged(); }

    // A row just stored; shown with the filters still applied.
    void insertLiveRow(Row row)
    {
        if (this->isClosed())
            return;
        if (m_list.insertLive(std::move(row)))
            this->emitState(successState(m_list.page(), m_list.filters()));
    }

    // The table was emptied: the loading state, then page 1 of nothing with
    // the filter map still shown (the control keeps applying it).
    void showEmptied()
    {
        if (this->isClosed())
            return;
        m_list.empty();
        this->emitState(loadingState());
        this->emitState(successState(m_list.page(), m_list.filters()));
    }

private:
    List m_list;
};
