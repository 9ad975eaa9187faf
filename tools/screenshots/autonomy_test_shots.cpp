// The autonomy tests over a month of results: besides their plain picture,
// the "Teste" filter with its chip, the filter dialog and the confirmation
// of "Apagar testes" (cancelled: nothing is deleted).
#include "list_page_shots.h"
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_header.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "autonomy_test/src/ui/components/autonomy_test_filter.h"
#include "autonomy_test/src/ui/pages/autonomy_test_page.h"

#include <QDateTime>

namespace {

// Fills the table with 18 rows through one shots::inTransaction call, whose result is returned as
// the outcome of the seeding.
bool seed(Router &router)
{
    return shots::inTransaction(router, [](SqlExecutor &executor) {
        const struct {
            const char *test;
            const char *duration;
        } kinds[] = {{"Teste bateria (10s)", "00:00:10"},
                     {"Teste bateria (5m)", "00:05:00"},
                     {"Teste bateria (autonomia baixa)", "00:41:17"},
                     {"Teste bateria (15m)", "00:15:00"},
                     {"Teste bateria (10s)", "00:00:10"},
                     {"Teste bateria (autonomia baixa)", "00:39:52"}};
        QDateTime at(QDate(2026, 11, 2), QTime(9, 30));
        // Eighteen rows run through the six kinds three times. The 10s and low-autonomy tests are
        // listed twice, so each gets six rows, and the 5m and 15m tests three.
        for (int i = 0; i < 18; ++i) {
            executor.insert(QStringLiteral("INSERT INTO autonomy_tests (test_performed, duration, created_at) "
                                           "VALUES (?, ?, ?)"),
                            {QString::fromUtf8(kinds[i % 6].test), QString::fromUtf8(kinds[i % 6].duration),
                             at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            // Steps of 40 h 17 min vary the time of day as well as the date: row 0 is 2026-11-02
            // 09:30, row 1 is 2026-11-04 01:47, and row 17 falls on 30 November.
            at = at.addSecs(40 * 3600 + 17 * 60);
        }
    });
}

using Shots = shots::ListPageShots<AutonomyTestPage, SuccessAutonomyTestState>;

// The confirmation of "Apagar testes", cancelled.
void deleteDialog(AutonomyTestPage *page, const Shots::Save &save)
{
    shots::press(page->table()->header()->cleanTestsButton());
    // Without a dialog there is no picture, but closeDialogs below still runs.
    if (PopupCore *dialog = page->deleteDialog()) {
        shots::settle(300);
        save(QStringLiteral("delete_dialog"));
        shots::press(dialog->secondaryButton());
    }
    shots::closeDialogs(page);
}

// Calls the filter's change callback directly with the option's value, with no click on the
// control, so onChanged must already be set.
void choose(AutonomyTestFilter *panel) { panel->testFilter()->props().onChanged(QStringLiteral("minutes")); }

} // namespace

RouteShots autonomyTestShots()
{
    // seed, choose and deleteDialog are handed over as functions; none of them runs here.
    return {QStringLiteral("/autonomy_test/"), seed, Shots::states(choose, deleteDialog)};
}
