// The events and failures log over rows of every kind: besides its plain
// picture, its rows-per-page and export menus open, a filter with its chips
// and the filter dialog.
#include "list_page_shots.h"
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"

#include <QDateTime>

namespace {

// One log row as plain UTF-8 literals. seed() turns both texts into QString with fromUtf8, which
// keeps the accents, so this source must stay UTF-8.
struct Seed {
    const char *event;
    const char *alert;
    // Goes into is_failure as the text "true" or "false", not as 1 or 0.
    bool failure;
};

// Rows are inserted in this order, each later than the one before, so the last entry of a round is
// its newest.
const Seed seeds[] = {
    {"Atualização em tempo real", "Falha na rede elétrica", true},
    {"Atualização em tempo real", "Tensão de entrada (0VAC)", true},
    {"Shutdown", "Shutdown iniciado", false},
    {"Atualização em tempo real", "Rede elétrica reestabelecida", false},
    {"Shutdown", "Shutdown não executado", false},
    {"Teste bateria (10s)", "Evento ok", false},
    {"Teste bateria (15m)", "Evento cancelado", false},
    {"Teste bateria (5m)", "Falha no evento", true},
    {"Teste bateria (autonomia baixa)", "Evento ok", false},
    {"Bipe", "Ativo", false},
    {"Bipe", "Desativo", false},
    {"Desligar PC + UPS", "Evento não executado", true},
    {"Atualização em tempo real", "Temperatura (80C°)", true},
    {"Atualização em tempo real", "Bateria (12%)", true},
};

// Runs once, before any picture, and fills the table through one transaction. A false result makes
// main stop with "cannot fill".
bool seed(Router &router)
{
    return shots::inTransaction(router, [](SqlExecutor &executor) {
        // A fixed start keeps the dates in the pictures the same from run to run.
        QDateTime at(QDate(2026, 2, 10), QTime(7, 30));
        // Two rounds of 14 entries give 28 rows, more than the ten-row choice of the footer's
        // menu.
        for (int round = 0; round < 2; ++round) {
            for (const Seed &seed : seeds) {
                executor.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, "
                                               "is_failure, created_at) VALUES (?, ?, ?, ?)"),
                                {QString::fromUtf8(seed.event), QString::fromUtf8(seed.alert),
                                 seed.failure ? QStringLiteral("true") : QStringLiteral("false"),
                                 at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
                // The step gives every row its own time: 07:30:00, 07:37:13 and so on up to
                // 10:44:51 for the 28th.
                at = at.addSecs(7 * 60 + 13);
            }
        }
    });
}

using Shots = shots::ListPageShots<EventsAndFailuresPage, SuccessEventsAndFailuresState>;

// Calls the fields' change handlers directly, so no drop-down has to open. The list stays as it is
// until ListPageShots calls filter() on the panel.
void choose(EventsAndFailuresFilter *panel)
{
    panel->eventFilter()->props().onChanged(QStringLiteral("realTime"));
    panel->alertFilter()->props().onChanged(QStringLiteral("Bateria"));
}

// The footer's menu and the export menu, open (near the window's bottom the
// rows-per-page menu opens upward).
void menus(EventsAndFailuresPage *page, const Shots::Save &save)
{
    TableCore *table = page->table();
    shots::press(table->footer()->rowsPerPageButton());
    // The entry for ten rows existing is the sign that the menu is open. If it does not come
    // within 3 s, the picture is skipped and the export menu still gets its turn.
    if (shots::waitFor([&] { return table->footer()->rowsPerPageEntry(10) != nullptr; }, 3000)) {
        shots::settle(250);
        save(QStringLiteral("rows_per_page_menu"));
        shots::pressAt(page->window(), QPoint(page->window()->width() / 2, 10)); // beside the menu: closes it
    }
    shots::press(table->header()->exportOption()->button());
    if (shots::waitFor([&] { return table->header()->exportOption()->menuEntry(ExportType::xlsx) != nullptr; }, 3000)) {
        shots::settle(600); // the 400 ms growth
        save(QStringLiteral("export_menu"));
        shots::pressAt(page->window(), QPoint(page->window()->width() / 2, 10));
        // Lets the export menu go before ListPageShots presses the filter button, which is its
        // next step.
        shots::settle(600);
    }
}

} // namespace

// The seed runs once, but the states run again for every width and theme: first menus, then the
// filter dialog with the choices of choose, then the filtered list.
RouteShots eventsLogShots() { return {QStringLiteral("/events_and_failures/"), seed, Shots::states(choose, menus)}; }
