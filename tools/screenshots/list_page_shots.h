#pragma once

// The states the list pages share: the filter dialog with the choices a
// screen makes, the list with their chips, then the whole list again.

#include "shot_helpers.h"

#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace shots {

// A list page whose rows come in a `Loaded` state that holds the filters.
template <class Page, class Loaded>
class ListPageShots
{
public:
    using Panel = std::remove_pointer_t<decltype(std::declval<Page &>().filterPanel())>;
    using Save = std::function<void(const QString &state)>;
    // Sets the filter's choices on the open dialog.
    using Choose = std::function<void(Panel *panel)>;
    // Photographs the page's own states before the filter's.
    using Before = std::function<void(Page *page, const Save &save)>;

    // The states of the route's page: `before`'s, then the filter dialog
    // with `choose`'s choices ("filter_dialog") and the filtered list
    // ("filtered"); the page is left on the whole list.
    static std::function<void(Router &, const Save &)> states(Choose choose, Before before = {})
    {
        return [choose = std::move(choose), before = std::move(before)](Router &router, const Save &save) {
            auto *page = pageOf<Page>(router);
            if (!page || !waitFor([&] { return shows(page, false); }))
                return;
            if (before)
                before(page, save);
            filterStates(page, choose, save);
        };
    }

private:
    static bool shows(Page *page, bool filtered)
    {
        if (!page || !page->body()->showsTable())
            return false;
        const auto *state = page->bloc()->template stateAs<Loaded>();
        return state && state->filters.isEmpty() != filtered;
    }

    static void filterStates(Page *page, const Choose &choose, const Save &save)
    {
        press(page->table()->header()->filterButton());
        if (Panel *panel = page->filterPanel()) {
            choose(panel);
            settle(250);
            save(QStringLiteral("filter_dialog"));
            panel->core()->filter();
        }
        if (waitFor([&] { return shows(page, true); })) {
            settle(250);
            save(QStringLiteral("filtered"));
        }
        // Back to the whole list.
        press(page->table()->header()->filterButton());
        if (Panel *panel = page->filterPanel())
            panel->clear();
        closeDialogs(page);
        waitFor([&] { return shows(page, false); });
    }
};

} // namespace shots
