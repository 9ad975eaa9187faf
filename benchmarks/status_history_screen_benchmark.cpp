// The status history's screen at scale: its real state holder and page
// (StatusHistoryBloc, StatusHistoryPage, offscreen at 1920 x 1080) over a
// database of N readings one second apart (5,000,000 by default, ending now
// or when a kept file was filled;
// the same rows as table-page-benchmark, so one file serves both). With the
// last 24 hours and the state "alert" chosen in the page's filter panel, it
// times each move to the next page as the footer's button makes it: the
// query, the state and the page's rebuild, and one full repaint; beside it
// the SQL alone of the same page on the same file (the statement the page's
// load runs, the count known and the page read from the shown page's keys).
// A new filter's first load (page 1 and its count) is timed beside its SQL
// the same way. Then every filter the panel offers (each state, alone and in
// each area, and the range alone), over the whole history and over a range
// that spans it: the first load of each, three times, and the sort on every
// column under two of them. `status_history_filters.sh` puts the bare SQL of
// each filter in the sqlite3 shell beside these.
//
//   status-history-screen-benchmark [ROWS] [DATABASE-FILE] [MOVES]
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sql_value_text.h"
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
    {
        bool filled = false;
        QCoro::Task<void> filling =
            keepVoid(fillStatusHistory(*database, rowCount, QDateTime::currentDateTime()), &filled);
        until([&] { return filled; });
    }
    // The file's own span (a kept file ends when it was filled).
    const SqlRow span = await(database->query(QStringLiteral(
                                  "SELECT MIN(created_at) AS oldest, MAX(created_at) AS newest FROM status_history")))
                            .first();
    const QDateTime oldest = SqlValueText::parseDateTime(span.value(QStringLiteral("oldest")).toString());
    const QDateTime newest = SqlValueText::parseDateTime(span.value(QStringLiteral("newest")).toString());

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

    // A filter as the user picks it in the panel: the range from `start`
    // to now (none without a start), the state and its area (none without).
    const auto pickFilter = [&](std::optional<QDateTime> start, const char *state, const char *area) {
        std::unique_ptr<QWidget> dialog(page->table()->props().filterWidget());
        StatusHistoryFilter *panel = page->filterPanel();
        if (start) {
            panel->pickStartDate(*start);
            panel->pickEndDate(newest);
        }
        if (state)
            panel->stateFilter()->props().onChanged(QString::fromLatin1(state));
        if (area)
            panel->stateAreaFilter()->props().onChanged(QString::fromLatin1(area));
        panel->apply();
    };
    const auto applyFilter = [&] { pickFilter(newest.addDays(-1), "alert", nullptr); };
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

    // Every filter of the panel, as a new filter: page 1 and its count.
    struct Shape {
        const char *state;
        const char *area;
    };
    std::vector<Shape> shapes = {{nullptr, nullptr}};
    for (const char *state : {"none", "alert", "danger"}) {
        shapes.push_back({state, nullptr});
        for (const char *area : {"inputVoltage", "temperature", "batteryCharge", "frequency", "power"})
            shapes.push_back({state, area});
    }
    double worstMedian = 0;
    std::printf("every filter as a new filter, page 1 and its count (median of 3 loads; through the state holder "
                "and the page, with the repaint):\n");
    for (const bool ranged : {false, true}) {
        for (const Shape &shape : shapes) {
            if (!ranged && !shape.state)
                continue; // no filter at all
            std::vector<double> loads;
            int matching = 0;
            for (int i = 0; i < 3; ++i) {
                clearFilter();
                until([&] { return shows(1, false); });
                QElapsedTimer timer;
                timer.start();
                pickFilter(ranged ? std::optional(oldest) : std::nullopt, shape.state, shape.area);
                until([&] { return shows(1, true); });
                page->repaint();
                loads.push_back(msSince(timer));
                matching = bloc->stateAs<SuccessStatusHistoryState>()->page.totalItems;
            }
            worstMedian = std::max(worstMedian, median(loads));
            std::printf("  FILTER range=%-5s state=%-6s area=%-13s matching %8d  median %7.2f ms, worst %7.2f ms\n",
                        ranged ? "all" : "none", shape.state ? shape.state : "-", shape.area ? shape.area : "-",
                        matching, median(loads), *std::max_element(loads.begin(), loads.end()));
        }
    }
    std::printf("  the slowest filter's median: %.2f ms\n", worstMedian);

    // The sorts under a filter, its count known: the first press of each
    // column (descending), as the header makes it.
    std::printf("sort on each column under a filter over the whole history (page 1, median of 3):\n");
    for (const Shape &shape : {Shape{"alert", nullptr}, Shape{"none", nullptr}, Shape{"danger", "power"}}) {
        for (const char *column : {"created_at", "input_voltage", "output_voltage", "frequency", "temperature",
                                   "power", "battery_charge"}) {
            std::vector<double> sorts;
            for (int i = 0; i < 3; ++i) {
                clearFilter();
                until([&] { return shows(1, false); });
                pickFilter(std::nullopt, shape.state, shape.area);
                until([&] { return shows(1, true); });
                // Counts the states from the press on: the loading one, then the sorted page.
                int states = 0;
                const QMetaObject::Connection counting =
                    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&states] { ++states; });
                QElapsedTimer timer;
                timer.start();
                page->table()->props().onSort(QString::fromLatin1(column));
                until([&] { return states >= 2 && shows(1, true); });
                QObject::disconnect(counting);
                page->repaint();
                sorts.push_back(msSince(timer));
            }
            std::printf("  SORT state=%-6s area=%-6s by %-15s median %7.2f ms, worst %7.2f ms\n", shape.state,
                        shape.area ? shape.area : "-", column, median(sorts), *std::max_element(sorts.begin(), sorts.end()));
        }
    }
    bloc->close();
    return 0;
}
