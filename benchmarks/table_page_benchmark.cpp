// The status-history table at scale: fills a database with N readings one
// second apart (5,000,000 by default, ending now; the same rows as
// status-history-benchmark, so one file serves both), shows page 1 of a
// filtered TableCore offscreen and times every move to the next page: the
// page query (rows and count through LoadStatusHistoryService) and the model
// update (row maps, the table's new props, one full repaint). Prints the
// median and the worst of the moves.
//
//   table-page-benchmark [ROWS] [DATABASE-FILE] [MOVES]
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sql_value_text.h"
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
    {
        auto first = load.call(control.filters(), control.rowsPerPage(), control.page());
        const ListResponseModel<StatusModel> response = co_await first;
        table = new TableCore(props(response));
        page->layout()->addWidget(table);
        QCoreApplication::processEvents();
        std::printf("rows: %lld; matching the filter: %d (%d pages of %d)\n", static_cast<long long>(rowCount),
            response.totalItems, response.totalPages, control.rowsPerPage());
    }

    std::vector<double> queryTimes, updateTimes, totalTimes;
    for (int i = 0; i < moves; ++i) {
        control.setPage(control.page() + 1);
        QElapsedTimer timer;
        timer.start();
        auto loading = load.call(control.filters(), control.rowsPerPage(), control.page());
        const ListResponseModel<StatusModel> response = co_await loading;
        const double queried = timer.nsecsElapsed() / 1e6;
        table->setProps(props(response));
        table->repaint(); // the whole table painted now, not at the next frame
        const double total = timer.nsecsElapsed() / 1e6;
        queryTimes.push_back(queried);
        updateTimes.push_back(total - queried);
        totalTimes.push_back(total);
        QCoreApplication::processEvents(); // the replaced lines go
    }
    std::printf("next page, date + state filter, %d moves:\n", moves);
    std::printf("  query (page + count):          median %.2f ms, worst %.2f ms\n", median(queryTimes),
        *std::max_element(queryTimes.begin(), queryTimes.end()));
    std::printf("  model update + repaint:        median %.2f ms, worst %.2f ms\n", median(updateTimes),
        *std::max_element(updateTimes.begin(), updateTimes.end()));
    std::printf("  total:                         median %.2f ms, worst %.2f ms\n", median(totalTimes),
        *std::max_element(totalTimes.begin(), totalTimes.end()));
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
