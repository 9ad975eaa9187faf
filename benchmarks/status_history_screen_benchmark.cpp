// The status history's screen at scale: its real state holder and page
// (StatusHistoryBloc, StatusHistoryPage, offscreen at 1920 x 1080) over a
// database of N readings one second apart (5,000,000 by default, ending now;
// the same rows as table-page-benchmark, so one file serves both). With the
// last 24 hours and the state "alert" chosen in the page's filter panel, it
// times each move to the next page as the footer's button makes it: the
// query, the state and the page's rebuild, and one full repaint; beside it
// the SQL alone of the same page on the same file (the statement the page's
// load runs, the count known and the page read from the shown page's keys).
// A new filter's first load (page 1 and its count) is timed beside its SQL
// the same way.
//
//   status-history-screen-benchmark [ROWS] [DATABASE-FILE] [MOVES]
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/table/table_core.h"
#include "app/utils/design_system/design_system.h"
#include "status_history/src/interactor/status_history_bloc.h"
#include "status_history/src/ui/components/status_history_filter.h"
#include "status_history/src/ui/pages/status_history_page.h"
#include "status_history_fill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Runs the event loop until `done`.
void until(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

template <typename T>
QCoro::Task<void> keep(QCoro::Task<T> task, std::optional<T> *out)
{
    *out = co_await task;
}

QCoro::Task<void> keepVoid(QCoro::Task<void> task, bool *done)
{
    co_await task;
    *done = true;
}

template <typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::Task<void> keeping = keep(std::move(task), &out);
    until([&] { return out.has_value(); });
    return std::move(*out);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *what, const std::vector<double> &times)
{
    std::printf("  %-52s median %7.2f ms, worst %7.2f ms\n", what, median(times),
                *std::max_element(times.begin(), times.end()));
}

double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rowCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 5000000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : dir.filePath(QStringLiteral("corvane_nobreak_management_service.db"));
    const int moves = std::max(1, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 30);

    SQLiteService sqlite([path] { return path; });
    const std::shared_ptr<SqliteDatabase> database = await(sqlite.openDatabase());
    const QDateTime newest = QDateTime::currentDateTime();
    {
        bool filled = false;
        QCoro::Task<void> filling = keepVoid(fillStatusHistory(*database, rowCount, newest), &filled);
        until([&] { return filled; });
    }

    QWidget window;
    auto *design = new DesignSystem(AppDesign::dark(), AppTheme::dark(), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(design);
    auto bloc = std::make_shared<StatusHistoryBloc>(std::make_shared<LoadStatusHistoryService>(sqlite), nullptr,
                                                    nullptr, nullptr);
    auto *page = new StatusHistoryPage(bloc, nullptr);
    design->setChild(page);
    window.resize(1920, 1080);
    window.show();
    const auto shows = [&](int pageNumber, bool filtered) {
        const auto *state = bloc->stateAs<SuccessStatusHistoryState>();
        return state && state->page.page == pageNumber && state->filters.isEmpty() != filtered
               && page->body()->showsTable();
    };
    until([&] { return shows(1, false); });

    // The filter as the user picks it in the panel.
    const auto applyFilter = [&] {
        std::unique_ptr<QWidget> dialog(page->table()->props().filterWidget());
        StatusHistoryFilter *panel = page->filterPanel();
        panel->pickStartDate(newest.addDays(-1));
        panel->pickEndDate(newest);
        panel->stateFilter()->props().onChanged(QStringLiteral("alert"));
        panel->apply();
    };
    const auto clearFilter = [&] {
        std::unique_ptr<QWidget> dialog(page->table()->props().filterWidget());
        page->filterPanel()->clear();
    };

    // The SQL alone of what a load of the page's control reads now.
    const auto bareSql = [&](const TablePageRequest &request, bool withCount) {
        const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(page->control().filters());
        const TableQuery &table = StatusHistoryQueryBuilder::table();
        const SqlStatement count = table.countStatement(condition);
        const TableQuery::PagePlan plan = table.pagePlan(condition, request, request.knownTotal);
        QElapsedTimer timer;
        timer.start();
        await(database->run([plan, count, withCount](SqlExecutor &executor) {
            qsizetype n = executor.query(plan.statement.sql, plan.statement.args).size();
            if (withCount)
                n += executor.query(count.sql, count.args).size();
            return n;
        }));
        return msSince(timer);
    };

    // A new filter: page 1 and its count.
    std::vector<double> firstLoads, bareFirstLoads;
    for (int i = 0; i < 9; ++i) {
        clearFilter();
        until([&] { return shows(1, false); });
        QElapsedTimer timer;
        timer.start();
        applyFilter();
        until([&] { return shows(1, true); });
        page->repaint();
        firstLoads.push_back(msSince(timer));
        TablePageRequest request;
        bareFirstLoads.push_back(bareSql(request, true));
    }
    const auto *state = bloc->stateAs<SuccessStatusHistoryState>();
    std::printf("rows: %lld; matching the filter (last 24 hours, state \"alert\"): %d (%d pages of 10)\n",
                static_cast<long long>(rowCount), state->page.totalItems, state->page.totalPages);
    std::printf("a new filter, page 1 with its count (9 loads):\n");
    report("through the state holder and the page (+ repaint)", firstLoads);
    report("the SQL alone (page and count, one request)", bareFirstLoads);

    // Next page, as the footer's button moves it.
    std::vector<double> shown, repaints, totals, bare;
    for (int i = 0; i < moves && page->control().page() < state->page.totalPages; ++i) {
        const int next = page->control().page() + 1;
        TablePageRequest request;
        request.page = next;
        request.knownTotal = bloc->currentPage().totalItems;
        request.from = bloc->currentPage().keys;
        bare.push_back(bareSql(request, false));

        QElapsedTimer timer;
        timer.start();
        page->table()->props().onChangePage(next);
        until([&] { return shows(next, true); });
        const double stateShown = msSince(timer);
        page->repaint(); // the whole page painted now, not at the next frame
        const double total = msSince(timer);
        shown.push_back(stateShown);
        repaints.push_back(total - stateShown);
        totals.push_back(total);
        QCoreApplication::processEvents(); // the replaced lines go
    }
    std::printf("next page, %d moves (the count known, read from the shown page's keys):\n", int(totals.size()));
    report("query, state and page rebuild", shown);
    report("repaint of the page", repaints);
    report("all together", totals);
    report("the same page's SQL alone", bare);
    std::printf("  ratio of the medians (all together / SQL alone): %.1f\n", median(totals) / median(bare));
    bloc->close();
    return 0;
}
