#pragma once

// The fixture of a list screen's widget tests: the real window on the
// screen's route (see ListScreenRoute) against the UPS simulator, with what
// every such test reaches for: the page, its table, the success state shown
// and the filter dialog opened with the table's own button. The test seeds
// the screen's table (seed()) and names the route's path and export file.
// Header-only; GUI test folders only.

#include "support/database_hold.h"
#include "support/kit_host.h"
#include "support/list_screen_route.h"
#include "support/simulator_process.h"
#include "support/table_probe.h"

#include <memory>

template <typename Page, typename Success, typename R = ListScreenRoute<Page, Success>>
class ListPageTest : public UpsSimulatorFixture
{
protected:
    using Route = R;

    // Stores the test's rows in the route's database.
    virtual void seed() = 0;

    // A new route over the seeded database, entered from "/"; true once its
    // table shows.
    template <typename... Args>
    bool openRoute(Args &&...args)
    {
        route = std::make_unique<Route>(std::forward<Args>(args)...);
        seed();
        return route->start() && route->waitForTable();
    }

    Page *page() { return route->page(); }
    TableCore *table() { return page()->table(); }

    // The success state shown; an empty one while none is.
    const Success &shown()
    {
        static const Success none({}, {});
        const Success *state = route->shown();
        return state ? *state : none;
    }

    // The rows shown, by seed index (id - 1), top first.
    static QList<int> shownSeeds(const Success &state)
    {
        QList<int> seeds;
        for (const auto &row : state.page.items)
            seeds << (row.id ? *row.id - 1 : -1);
        return seeds;
    }

    // Opens the filter dialog with the table's own button.
    auto *openFilters()
    {
        click(table()->header()->filterButton());
        QCoreApplication::processEvents();
        return page()->filterPanel();
    }

    std::unique_ptr<Route> route;
};
