// The autonomy tests over a month of results: besides their plain picture,
// the "Teste" filter with its chip, the filter dialog and the confirmation
// of "Apagar testes" (cancelled: nothing is deleted).
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_header.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "autonomy_test/src/ui/components/autonomy_test_filter.h"
#include "autonomy_test/src/ui/pages/autonomy_test_page.h"

#include <QDateTime>

namespace {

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
        for (int i = 0; i < 18; ++i) {
            executor.insert(QStringLiteral("INSERT INTO autonomy_tests (test_performed, duration, created_at) "
                                           "VALUES (?, ?, ?)"),
                            {QString::fromUtf8(kinds[i % 6].test), QString::fromUtf8(kinds[i % 6].duration),
                             at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            at = at.addSecs(40 * 3600 + 17 * 60);
        }
    });
}

bool shows(AutonomyTestPage *page, bool filtered)
{
    if (!page || !page->body()->showsTable())
        return false;
    const auto *state = page->bloc()->stateAs<SuccessAutonomyTestState>();
    return state && state->filters.isEmpty() != filtered;
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<AutonomyTestPage>(router);
    if (!page || !shots::waitFor([&] { return shows(page, false); }))
        return;
    shots::press(page->table()->header()->cleanTestsButton());
    if (PopupCore *dialog = page->deleteDialog()) {
        shots::settle(300);
        save(QStringLiteral("delete_dialog"));
        shots::press(dialog->secondaryButton());
    }
    shots::closeDialogs(page);
    shots::press(page->table()->header()->filterButton());
    if (AutonomyTestFilter *panel = page->filterPanel()) {
        panel->testFilter()->props().onChanged(QStringLiteral("minutes"));
        shots::settle(250);
        save(QStringLiteral("filter_dialog"));
        panel->core()->filter();
    }
    if (shots::waitFor([&] { return shows(page, true); })) {
        shots::settle(250);
        save(QStringLiteral("filtered"));
    }
    shots::press(page->table()->header()->filterButton());
    if (AutonomyTestFilter *panel = page->filterPanel())
        panel->clear();
    shots::closeDialogs(page);
    shots::waitFor([&] { return shows(page, false); });
}

} // namespace

RouteShots autonomyTestShots() { return {QStringLiteral("/autonomy_test/"), seed, states}; }
