/*
 * Tests how a paged list combines loaded pages with rows that arrive live. beginLoad hands out a
 * ticket whose request tells the caller what to fetch, and finish or fail gives the outcome back
 * with that ticket; a newer beginLoad makes older tickets void. insertLive answers whether the row
 * is shown, but even a row that is not shown can change the total the next request carries. That
 * known total saves a new count, so much of the testing is about when it may be kept and when it
 * must be dropped.
 */
#include "app/utils/list_screen/paged_list.h"

#include <gtest/gtest.h>

namespace {

enum class Slot { initialDate, event };
using List = PagedList<int, Slot>;

// A page of `items` (newest first) out of `total` rows.
List::Page pageOf(QList<int> items, int page, int total, int rowsPerPage = 10)
{
    return {std::move(items), page, List::Page::pageCount(total, rowsPerPage), total};
}

// The page is set last, because changing the filters or the rows per page returns the control to
// page one.
DataTableControl control(int page = 1, int rowsPerPage = 10, QList<FilterQuery> filters = {})
{
    DataTableControl c;
    c.onChangeRowsPerPage(rowsPerPage);
    c.onChangeFilter(std::move(filters));
    c.setPage(page);
    return c;
}

// Counts downwards to give rows newest first: range(100, 3) is 100, 99, 98.
QList<int> range(int from, int count)
{
    QList<int> items;
    for (int i = 0; i < count; ++i)
        items.append(from - i);
    return items;
}

const FilterQuery kEvent{QStringLiteral("event_description"), SqlOperator::equal, QStringLiteral("Bipe")};

TEST(PagedListTest, ALiveRowGoesOnTopOfPageOneOnlyAndTheFooterFollowsTheTotal)
{
    // In the first row a full page of 10 gains a live row: the total becomes 11, the oldest row
    // drops off to keep 10, and a second page appears. With 25 per page, a total of 41 still makes
    // 2 pages.
    const struct {
        const char *name;
        int page;
        int rowsPerPage;
        int shown;
        int total;
        bool inserted;
        int shownAfter;
        int pagesAfter;
    } cases[] = {
        {"full first page keeps its length", 1, 10, 10, 10, true, 10, 2},
        {"short first page grows", 1, 10, 3, 3, true, 4, 1},
        {"full page of 25 keeps 25", 1, 25, 25, 40, true, 25, 2},
        {"a page of 12 out of 25 grows to 13", 1, 25, 12, 12, true, 13, 1},
        {"empty table", 1, 10, 0, 0, true, 1, 1},
        {"second page is left alone", 2, 10, 10, 30, false, 10, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        List list;
        const auto ticket = list.beginLoad(control(c.page, c.rowsPerPage));
        ASSERT_TRUE(list.finish(ticket, pageOf(range(100, c.shown), c.page, c.total, c.rowsPerPage), {}));
        EXPECT_EQ(list.insertLive(500), c.inserted);
        EXPECT_EQ(list.page().items.size(), c.shownAfter);
        EXPECT_EQ(list.page().totalPages, c.pagesAfter);
        if (c.inserted) {
            EXPECT_EQ(list.page().items.first(), 500);
            EXPECT_EQ(list.page().totalItems, c.total + 1);
        } else {
            EXPECT_EQ(list.page().totalItems, c.total);
        }
    }
}

TEST(PagedListTest, LiveRowsKeepTheFiltersShownAndAreIgnoredAfterAFailureOrWhileLoading)
{
    List list;
    // These filters go to finish and are kept for display, while beginLoad receives query
    // conditions. Their values differ here, so the comparison shows that the list keeps what
    // finish was given.
    List::Filters filters{{Slot::event, FilterType(QStringLiteral("Evento"), QStringLiteral("event_description"),
                                                   SqlOperator::equal, QStringLiteral("beep"))}};
    auto ticket = list.beginLoad(control(1, 10, {kEvent}));
    ASSERT_TRUE(list.finish(ticket, pageOf(range(9, 2), 1, 2), filters));
    ASSERT_TRUE(list.insertLive(10));
    EXPECT_EQ(list.filters(), filters);

    // While a load runs, its result already holds the rows stored before it.
    ticket = list.beginLoad(control());
    EXPECT_FALSE(list.insertLive(11));
    EXPECT_TRUE(list.isLoading());
    ASSERT_TRUE(list.fail(ticket));
    EXPECT_TRUE(list.hasFailed());
    // After a failure only the next load replaces the error.
    EXPECT_FALSE(list.insertLive(12));
    // The last good page stays behind the error, with live row 10 still on it; 11 and 12 were
    // refused and left no trace.
    EXPECT_EQ(list.page().items, (QList<int>{10, 9, 8}));
    ticket = list.beginLoad(control());
    ASSERT_TRUE(list.finish(ticket, pageOf({12, 11, 10}, 1, 3), {}));
    EXPECT_FALSE(list.hasFailed());
    EXPECT_TRUE(list.insertLive(13));
}

TEST(PagedListTest, UnderAFilterALiveRowAddsToTheTotalButNoPageItMayNotBelongTo)
{
    List list;
    const auto ticket = list.beginLoad(control(1, 10, {kEvent}));
    ASSERT_TRUE(list.finish(ticket, pageOf(range(10, 10), 1, 10), {}));
    ASSERT_TRUE(list.insertLive(11));
    ASSERT_TRUE(list.insertLive(12));
    EXPECT_EQ(list.page().items.size(), 10);
    EXPECT_EQ(list.page().totalItems, 12);
    // The total has grown from 10 to 12, but the page count stays at 1: the live rows may lie
    // outside the filter, and a second page could turn out empty.
    EXPECT_EQ(list.page().totalPages, 1);
}

TEST(PagedListTest, OnlyTheNewestLoadIsTaken)
{
    List list;
    const auto first = list.beginLoad(control(1));
    const auto second = list.beginLoad(control(2));
    // The newer load finishes first. The older result then arrives late, and neither its success
    // nor its failure may touch the page shown.
    ASSERT_TRUE(list.finish(second, pageOf(range(10, 10), 2, 30), {}));
    EXPECT_FALSE(list.finish(first, pageOf(range(30, 10), 1, 30), {}));
    EXPECT_FALSE(list.fail(first));
    EXPECT_EQ(list.page().page, 2);
    EXPECT_FALSE(list.hasFailed());
    EXPECT_FALSE(list.isLoading());
}

TEST(PagedListTest, TheCountOfAFilterIsKeptAcrossPageMovesAndGrowsWithStoredRows)
{
    List list;
    auto ticket = list.beginLoad(control(1));
    // A new list knows nothing, so the request has no total and no keys to continue from, and the
    // caller has to count.
    EXPECT_FALSE(ticket.request.knownTotal);
    EXPECT_FALSE(ticket.request.from);
    EXPECT_EQ(ticket.request.rowsPerPage, 10);
    EXPECT_EQ(ticket.request.page, 1);
    List::Page first = pageOf(range(40, 10), 1, 40);
    // The keys describe the sort and the two ends of the page: row 40 at the top and row 31 at the
    // bottom, matching the ten items.
    first.keys = TablePageKeys{QStringLiteral("created_at"), false, 10, 1, QStringLiteral("t40"), 40, QStringLiteral("t31"), 31};
    ASSERT_TRUE(list.finish(ticket, first, {}));
    // The next page continues from the page shown.
    const auto next = list.beginLoad(control(2));
    EXPECT_EQ(next.request.from, first.keys);
    EXPECT_EQ(next.request.knownTotal, 40);
    // Overtaken by a reload of page 1, that load changes nothing.
    ticket = list.beginLoad(control(1));
    EXPECT_FALSE(list.finish(next, pageOf(range(30, 10), 2, 40), {}));
    ASSERT_TRUE(list.finish(ticket, first, {}));
    // A live row changes the rows shown: their keys go.
    ASSERT_TRUE(list.insertLive(41));
    EXPECT_FALSE(list.page().keys);

    // Page 2 of the same filters: the count is known, with the live row.
    ticket = list.beginLoad(control(2));
    ASSERT_EQ(ticket.request.knownTotal, 41);
    // Passes the known total back as the page's total, as a caller that skips the count would do.
    ASSERT_TRUE(list.finish(ticket, pageOf(range(31, 10), 2, *ticket.request.knownTotal), {}));
    EXPECT_FALSE(list.insertLive(42)); // not shown on page 2, but counted
    ticket = list.beginLoad(control(1));
    EXPECT_EQ(ticket.request.knownTotal, 42);
    // A row stored while that load ran is on its page, not in its total.
    EXPECT_FALSE(list.insertLive(43));
    ASSERT_TRUE(list.finish(ticket, pageOf(range(43, 10), 1, *ticket.request.knownTotal), {}));
    // The load carried 42, and the row stored while it ran is added on finish: 43 rows at 10 per
    // page make 5 pages.
    EXPECT_EQ(list.page().totalItems, 43);
    EXPECT_EQ(list.page().totalPages, 5);

    // Other filters are counted afresh; a row stored under a filter may lie
    // outside it, so that total is counted again too.
    ticket = list.beginLoad(control(1, 10, {kEvent}));
    EXPECT_FALSE(ticket.request.knownTotal);
    ASSERT_TRUE(list.finish(ticket, pageOf({7}, 1, 1), {}));
    // The same filters again and no row stored in between, so the count of 1 still holds.
    EXPECT_EQ(list.beginLoad(control(1, 10, {kEvent})).request.knownTotal, 1);
    List filtered;
    ticket = filtered.beginLoad(control(1, 10, {kEvent}));
    ASSERT_TRUE(filtered.finish(ticket, pageOf({7}, 1, 1), {}));
    ASSERT_TRUE(filtered.insertLive(8));
    EXPECT_FALSE(filtered.beginLoad(control(1, 10, {kEvent})).request.knownTotal);
    // A failed load forgets the count.
    List failing;
    ticket = failing.beginLoad(control());
    ASSERT_TRUE(failing.finish(ticket, pageOf({1}, 1, 1), {}));
    // The inner beginLoad supplies the ticket that fails at once.
    ASSERT_TRUE(failing.fail(failing.beginLoad(control(2))));
    EXPECT_FALSE(failing.beginLoad(control()).request.knownTotal);
}

TEST(PagedListTest, AnUnfilteredOnlyListTakesLiveRowsOnlyWithoutFiltersButCountsThem)
{
    List list(LiveRows::onUnfilteredFirstPage);
    auto ticket = list.beginLoad(control(1, 10, {kEvent}));
    ASSERT_TRUE(list.finish(ticket, pageOf(range(9, 2), 1, 2), {}));
    EXPECT_TRUE(list.hasFilters());
    EXPECT_FALSE(list.insertLive(10));
    EXPECT_EQ(list.page().items, (QList<int>{9, 8}));
    // In this mode a row refused under a filter leaves the footer alone, whereas the default mode
    // shows the row and raises the total.
    EXPECT_EQ(list.page().totalItems, 2);
    // The row may lie outside the filter: counted again next time.
    EXPECT_FALSE(list.beginLoad(control(1, 10, {kEvent})).request.knownTotal);

    List plain(LiveRows::onUnfilteredFirstPage);
    ticket = plain.beginLoad(control(1));
    ASSERT_TRUE(plain.finish(ticket, pageOf(range(10, 10), 1, 10), {}));
    ASSERT_TRUE(plain.insertLive(11));
    // "1 a 10 de 11" comes with a second page to go to.
    EXPECT_EQ(plain.page().totalItems, 11);
    EXPECT_EQ(plain.page().totalPages, 2);
    EXPECT_EQ(plain.beginLoad(control(2)).request.knownTotal, 11);
}

TEST(PagedListTest, AnEmptiedListKeepsItsFiltersAndTakesTheNextRowOnTop)
{
    const struct {
        const char *name;
        QList<FilterQuery> filters;
        bool takesLiveRow;
    } cases[] = {
        {"without filters", {}, true},
        {"under a filter", {kEvent}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        List list(LiveRows::onUnfilteredFirstPage);
        const List::Filters filters =
            c.filters.isEmpty() ? List::Filters{}
                                : List::Filters{{Slot::event, FilterType(QStringLiteral("Teste"), kEvent.column,
                                                                         SqlOperator::equal, kEvent.value)}};
        // Starts from page 3 of 40 rows, so that returning to page 1 and clearing the totals are
        // real changes.
        auto ticket = list.beginLoad(control(3, 10, c.filters));
        ASSERT_TRUE(list.finish(ticket, pageOf(range(30, 10), 3, 40), filters));
        list.empty();
        EXPECT_EQ(list.filters(), filters);
        EXPECT_TRUE(list.page().items.isEmpty());
        EXPECT_EQ(list.page().page, 1);
        EXPECT_EQ(list.page().totalItems, 0);
        EXPECT_EQ(list.page().totalPages, 0);
        EXPECT_FALSE(list.page().keys);
        // Nothing is left to count.
        EXPECT_EQ(list.beginLoad(control(1, 10, c.filters)).request.knownTotal, 0);
        // A second list is needed because the beginLoad above leaves the first one loading, and
        // live rows are refused during a load.
        List again(LiveRows::onUnfilteredFirstPage);
        ticket = again.beginLoad(control(1, 10, c.filters));
        ASSERT_TRUE(again.finish(ticket, pageOf(range(9, 9), 1, 9), filters));
        again.empty();
        // After emptying, the filter still decides: without one the row is shown and counted,
        // under one it is refused and the total stays 0.
        EXPECT_EQ(again.insertLive(1), c.takesLiveRow);
        EXPECT_EQ(again.page().totalItems, c.takesLiveRow ? 1 : 0);
    }
    // A failed load is replaced by the emptied table.
    List failed;
    // This list has had no successful load, so empty has to clear the error by itself.
    ASSERT_TRUE(failed.fail(failed.beginLoad(control())));
    failed.empty();
    EXPECT_FALSE(failed.hasFailed());
    EXPECT_TRUE(failed.insertLive(1));
}

TEST(PagedListTest, AStoreThatAlsoDeletesRowsHasItsTotalCountedAgainAfterAStoredRow)
{
    List list(LiveRows::onUnfilteredFirstPage, StoredRows::recount);
    auto ticket = list.beginLoad(control(1));
    ASSERT_TRUE(list.finish(ticket, pageOf(range(40, 10), 1, 40), {}));
    // Recounting is not needed while no row has been stored: the loaded total of 40 is passed on.
    // This load stays open, hence the new list for the rest.
    EXPECT_EQ(list.beginLoad(control(2)).request.knownTotal, 40);
    List stored(LiveRows::onUnfilteredFirstPage, StoredRows::recount);
    ticket = stored.beginLoad(control(1));
    ASSERT_TRUE(stored.finish(ticket, pageOf(range(40, 10), 1, 40), {}));
    // Shown on top, with the footer following it, but not trusted as a total.
    ASSERT_TRUE(stored.insertLive(41));
    EXPECT_EQ(stored.page().totalItems, 41);
    EXPECT_FALSE(stored.beginLoad(control(2)).request.knownTotal);
    // Nor one stored while a keyed load runs.
    ticket = stored.beginLoad(control(1));
    // A finished load brings a total the list trusts again, so the next request carries 41.
    ASSERT_TRUE(stored.finish(ticket, pageOf(range(41, 10), 1, 41), {}));
    ticket = stored.beginLoad(control(2));
    ASSERT_EQ(ticket.request.knownTotal, 41);
    EXPECT_FALSE(stored.insertLive(42));
    ASSERT_TRUE(stored.finish(ticket, pageOf(range(31, 10), 2, 41), {}));
    // The row stored during the load is not added here, unlike in the default mode, where 42
    // became 43. The total is dropped for the next request instead.
    EXPECT_EQ(stored.page().totalItems, 41);
    EXPECT_FALSE(stored.beginLoad(control(3)).request.knownTotal);
}

} // namespace
