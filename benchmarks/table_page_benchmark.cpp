// The status-history table at scale: fills a database with N readings one
// second apart (5,000,000 by default, ending now; the same rows as
// status-history-benchmark, so one file serves both) and times what a list
// screen does with a filter: its first load (page 1 and the count) beside
// the bare SQL of both, every move to the next page with the count known
// and the page read from the shown page's keys (query, and the model update
// of a TableCore offscreen: row maps, new props, one full repaint), a sort,
// the first and the last page, and the count alone over wider ranges.
//
//   table-page-benchmark [ROWS] [DATABASE-FILE] [MOVES]
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/date_filter.h"
#include "app/core/models/status_severity.h"
#include "app/core/ui/table/table_core.h"
#include "app/utils/data_table_control.h"
#include "app/utils/design_system/design_system.h"
#include "status_history_fill.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QList<ColumnType> columns()
{
    return {{QStringLiteral("Data"), QStringLiteral("created_at"), ColumnSize::lg},
        {QStringLiteral("Tensão de entrada"), QStringLiteral("input_voltage"), ColumnSize::sm},
        {QStringLiteral("Tensão de saída"), QStringLiteral("output_voltage"), ColumnSize::sm},
        {QStringLiteral("Frequência"), QStringLiteral("frequency"), ColumnSize::sm},
        {QStringLiteral("Potência"), QStringLiteral("power"), ColumnSize::sm},
        {QStringLiteral("Bateria"), QStringLiteral("battery_charge"), ColumnSize::sm},
        {QStringLiteral("Temperatura"), QStringLiteral("temperature"), ColumnSize::sm}};
}

QList<TableRow> rowsOf(const QList<StatusModel> &items)
{
    QList<TableRow> rows;
    rows.reserve(items.size());
    for (const StatusModel &s : items) {
        const StatusSeverity g = StatusSeverity::fromStatusModel(s);
        rows.append({{QStringLiteral("id"), s.id.value_or(-1)},
            {QStringLiteral("created_at"), tableCell(s.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))},
            {QStringLiteral("input_voltage"), tableCell(QString::number(s.inputVoltage), g.inputVoltage.severity)},
            {QStringLiteral("output_voltage"), tableCell(QString::number(s.outputVoltage), g.outputVoltage.severity)},
            {QStringLiteral("frequency"), tableCell(QString::number(s.frequency), g.frequency.severity)},
            {QStringLiteral("power"), tableCell(QString::number(s.power), g.power.severity)},
            {QStringLiteral("battery_charge"), tableCell(QString::number(s.battery.value_or(0)),
                                                   g.battery ? g.battery->severity : Severity::none)},
            {QStringLiteral("temperature"), tableCell(QString::number(s.temperature), g.temperature.severity)}});
    }
    return rows;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median and worst of the times in ms.
void report(const char *what, const std::vector<double> &times)
{
    std::printf("  %-46s median %7.2f ms, worst %7.2f ms\n", what, median(times),
        *std::max_element(times.begin(), times.end()));
}

QCoro::Task<double> timed(std::function<QCoro::Task<void>()> work)
{
    QElapsedTimer timer;
    timer.start();
    auto running = work();
    co_await running;
    co_return timer.nsecsElapsed() / 1e6;
}

QCoro::Task<int> run(qint64 rowCount, QString path, int moves)
{
    SQLiteService sqlite([path] { return path; });
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const QDateTime newest = QDateTime::currentDateTime();
    auto filling = fillStatusHistory(*database, rowCount, newest);
    co_await filling;

    QWidget window;
    auto *design = new DesignSystem(AppDesign::dark(), AppTheme::dark(), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(design);
    auto *page = new QWidget;
    new QVBoxLayout(page);
    design->setChild(page);
    window.resize(1920, 1080);
    window.show();

    LoadStatusHistoryService load(sqlite);
    DataTableControl control;
    const QList<FilterType> filters = {DateFilter::start(newest.addDays(-1)), DateFilter::end(newest),
        FilterType(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert"))};
    control.onChangeFilter(FilterType::queriesOf(filters));

    // A list screen's request: the count and keys of the page it shows.
    const auto request = [&](const std::optional<ListResponseModel<StatusModel>> &shown) {
        TablePageRequest r;
        r.rowsPerPage = control.rowsPerPage();
        r.page = control.page();
        r.isAsc = control.isAsc();
        r.orderBy = control.orderBy();
        if (shown) {
            r.knownTotal = shown->totalItems;
            r.from = shown->keys;
        }
        return r;
    };

    // A new filter: page 1 and the count, through the service and as bare
    // SQL in one request on the same file.
    const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(control.filters());
    const SqlStatement firstPage =
        StatusHistoryQueryBuilder::table().rowStatement(condition, std::nullopt, false, control.rowsPerPage(), 1);
    const SqlStatement count = StatusHistoryQueryBuilder::table().countStatement(condition);
    std::vector<double> firstLoads, bareFirstLoads;
    ListResponseModel<StatusModel> shown;
    for (int i = 0; i < 15; ++i) {
        auto bare = timed([&]() -> QCoro::Task<void> {
            auto q = database->run([firstPage, count](SqlExecutor &executor) {
                return executor.query(firstPage.sql, firstPage.args).size()
                       + executor.query(count.sql, count.args).size();
            });
            co_await q;
        });
        bareFirstLoads.push_back(co_await bare);
        auto first = timed([&]() -> QCoro::Task<void> {
            auto q = load.call(control.filters(), request(std::nullopt));
            shown = co_await q;
        });
        firstLoads.push_back(co_await first);
    }

    TableCore *table = nullptr;
    const auto props = [&](const ListResponseModel<StatusModel> &response) {
        return TableCore::Props{.columns = columns(),
            .rows = rowsOf(response.items),
            .page = control.page(),
            .totalPages = response.totalPages,
            .rowsPerPage = control.rowsPerPage(),
            .totalItems = response.totalItems,
            .isAsc = control.isAsc(),
            .orderBy = control.orderBy().value_or(QStringLiteral("created_at")),
            .showSettings = true,
            .activeFilters = filters,
            .onChangePage = [&](int p) { control.setPage(p); }};
    };
    table = new TableCore(props(shown));
    page->layout()->addWidget(table);
    QCoreApplication::processEvents();
    std::printf("rows: %lld; matching the filter (last 24 hours, state \"alert\"): %d (%d pages of %d)\n",
        static_cast<long long>(rowCount), shown.totalItems, shown.totalPages, control.rowsPerPage());
    std::printf("a new filter, page 1 with its count (15 loads):\n");
    report("through LoadStatusHistoryService", firstLoads);
    report("bare SQL of the page and the count", bareFirstLoads);
    std::printf("  ratio of the medians: %.2f\n", median(firstLoads) / median(bareFirstLoads));

    // Next page, as the screen moves: the filter's count known, the page
    // read from the shown page's last row.
    std::vector<double> queryTimes, updateTimes, totalTimes;
    for (int i = 0; i < moves; ++i) {
        control.setPage(control.page() + 1);
        QElapsedTimer timer;
        timer.start();
        auto loading = load.call(control.filters(), request(shown));
        shown = co_await loading;
        const double queried = timer.nsecsElapsed() / 1e6;
        table->setProps(props(shown));
        table->repaint(); // the whole table painted now, not at the next frame
        const double total = timer.nsecsElapsed() / 1e6;
        queryTimes.push_back(queried);
        updateTimes.push_back(total - queried);
        totalTimes.push_back(total);
        QCoreApplication::processEvents(); // the replaced lines go
    }
    std::printf("next page, %d moves (no count):\n", moves);
    report("query", queryTimes);
    report("model update + repaint", updateTimes);
    report("both", totalTimes);

    // Sorting the same filter keeps its count.
    std::vector<double> sortTimes;
    for (int i = 0; i < 15; ++i) {
        control.onChangeOrderBy(QStringLiteral("power"));
        auto sorted = timed([&]() -> QCoro::Task<void> {
            auto q = load.call(control.filters(), request(shown));
            shown = co_await q;
        });
        sortTimes.push_back(co_await sorted);
    }
    // Back to the default sort (newest first), page 1, the same filter.
    control = DataTableControl();
    control.onChangeFilter(FilterType::queriesOf(filters));
    auto resorting = load.call(control.filters(), request(shown));
    shown = co_await resorting;
    std::printf("sort on \"power\", no index (the count kept):\n");
    report("query", sortTimes);

    // First and last page, the count known: the last one read backwards
    // from the end, against skipping to it.
    std::vector<double> firstTimes, lastTimes, offsetLastTimes;
    const int lastPage = shown.totalPages;
    for (int i = 0; i < 15; ++i) {
        control.setPage(1);
        auto first = timed([&]() -> QCoro::Task<void> {
            auto q = load.call(control.filters(), request(shown));
            shown = co_await q;
        });
        firstTimes.push_back(co_await first);
        control.setPage(lastPage);
        auto last = timed([&]() -> QCoro::Task<void> {
            auto q = load.call(control.filters(), request(shown));
            shown = co_await q;
        });
        lastTimes.push_back(co_await last);
        const SqlStatement skipping =
            StatusHistoryQueryBuilder::table().rowStatement(condition, std::nullopt, false, control.rowsPerPage(), lastPage);
        auto offset = timed([&]() -> QCoro::Task<void> {
            auto q = database->query(skipping.sql, skipping.args);
            co_await q;
        });
        offsetLastTimes.push_back(co_await offset);
    }
    std::printf("first and last page (%d), the count known:\n", lastPage);
    report("first page", firstTimes);
    report("last page", lastTimes);
    report("last page by OFFSET (bare SQL, for comparison)", offsetLastTimes);

    // The count alone over wider ranges, run once per filter.
    for (const int days : {30, 0}) {
        QList<FilterQuery> wide = {{QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")}};
        if (days > 0)
            wide += FilterType::queriesOf({DateFilter::start(newest.addDays(-days)), DateFilter::end(newest)});
        const SqlStatement wideCount =
            StatusHistoryQueryBuilder::table().countStatement(StatusHistoryQueryBuilder::buildQuery(wide));
        auto counting = timed([&]() -> QCoro::Task<void> {
            auto q = database->query(wideCount.sql, wideCount.args);
            co_await q;
        });
        const double ms = co_await counting;
        std::printf("count once for a new filter over %s: %.1f ms\n",
            days > 0 ? qPrintable(QStringLiteral("%1 days").arg(days)) : "all history", ms);
    }
    co_return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 5000000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : dir.filePath(QStringLiteral("corvane_nobreak_management_service.db"));
    const int moves = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 15;
    int code = 1;
    QTimer::singleShot(0, [&] {
        QCoro::connect(run(rows, path, std::max(1, moves)), &app, [&](int result) {
            code = result;
            app.quit();
        });
    });
    app.exec();
    return code;
}
