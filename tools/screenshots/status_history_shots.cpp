// The status history over a day of readings with every grade: besides its
// plain picture, a state filter with its chips and the filter dialog.
#include "list_page_shots.h"
#include "route_shots.h"
#include "shot_helpers.h"

#include "status_history/src/interactor/status_history_bloc.h"
#include "status_history/src/ui/components/status_history_filter.h"
#include "status_history/src/ui/pages/status_history_page.h"

#include <QDateTime>

namespace {

// Stores forty readings in one transaction and returns false when it fails, which stops the tool.
bool seed(Router &router)
{
    return shots::inTransaction(router, [](SqlExecutor &executor) {
        // Recent readings, so the recording's retention keeps them.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-2 * 3600);
        // Rows are three minutes apart from two hours ago: the last, i = 39, falls 117 minutes
        // after the start, so no reading lies in the future.
        for (int i = 0; i < 40; ++i) {
            double input = 218 + (i % 5), output = 219, frequency = 60, charge = 100, temperature = 30 + (i % 7);
            int power = 21 + (i % 9) * 3, status = 0x01;
            // Each special case comes up three times in the forty rows, for example the mains
            // failure at i = 6, 19 and 32. The other rows keep the ordinary values above, with
            // power from 21 to 45 and temperature from 30 to 36.
            switch (i % 13) {
            case 3: // stabiliser
                status |= 0x20;
                break;
            case 6: // mains failure, the battery running down
                input = 0;
                frequency = 0;
                charge = 40;
                status |= 0x80;
                break;
            case 8:
                temperature = 81.4;
                break;
            case 10:
                power = 93;
                break;
            case 11:
                frequency = 58.2;
                break;
            }
            // The values are bound by position, so their order has to follow the column list.
            executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, "
                                           "frequency, battery_charge, battery_voltage, temperature, status, "
                                           "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {input, output, power, frequency, charge, 13.6, temperature, status,
                             start.addSecs(i * 180).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        }
    });
}

using Shots = shots::ListPageShots<StatusHistoryPage, SuccessStatusHistoryState>;

// Calls the filters' own change callbacks with their option keys, so no menu has to be opened and
// clicked.
void choose(StatusHistoryFilter *panel)
{
    panel->stateFilter()->props().onChanged(QStringLiteral("alert"));
    panel->stateAreaFilter()->props().onChanged(QStringLiteral("temperature"));
}

} // namespace

// `choose` is handed over as a function, for the shared list-page states to fill the filter panel
// with.
RouteShots statusHistoryShots() { return {QStringLiteral("/status_history/"), seed, Shots::states(choose)}; }
