/*
 * Drives the status history page through its route over fourteen seeded readings, by clicks on the
 * table, the footer and the filter dialog. Loads end later on the database worker, so an action is
 * followed by a wait for the state it should lead to, and then the state, the control and the
 * widgets are compared. Expected rows are named by their index in `readings()`: seed i has id i +
 * 1 and a time five minutes after the one before, so seed 13 is the newest. Further tests cover
 * live recording, CSV export, a failing load and leaving the route while work is pending.
 */
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/loading_list_core.h"
#include "app/utils/design_system/app_design.h"
#include "status_history/src/interactor/status_history_bloc.h"
#include "status_history/src/ui/components/status_history_filter.h"
#include "status_history/src/ui/pages/status_history_page.h"
#include "support/export_file_readers.h"
#include "support/list_page_test.h"
#include "support/pointer_controls.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace {

// One stored reading.
struct Reading {
    // The defaults get no grade in any column, so a row below differs only in the values it is
    // meant to test.
    double input = 220;
    double output = 220;
    int power = 30;
    double frequency = 60;
    double charge = 100;
    double temperature = 25;
    int status = 0;
};

// Oldest first, one every five minutes from 10/02/2026 08:00.
const std::vector<Reading> &readings()
{
    static const std::vector<Reading> rows = [] {
        // Seeds 0 and 12 keep the defaults and serve as ungraded rows.
        std::vector<Reading> r(14);
        // The temperatures stand on both sides of the limits 75 and 95: 74.9 has no grade, 75 and
        // 94.9 are alerts, 95 is a danger.
        r[1].temperature = 74.9;
        r[2].temperature = 75;
        r[3].temperature = 94.9;
        r[4].temperature = 95;
        // These two surround the lower frequency limit: 58.4 is an alert and 58.6 has no grade.
        r[5].frequency = 58.4;
        r[6].frequency = 58.6;
        // The input voltage stays at 220, so the alert expected in its column comes from the
        // status alone.
        r[7].status = 0x20;                                     // stabiliser
        r[8] = {.input = 0, .frequency = 0, .charge = 40, .status = 0x80}; // mains failure
        // Differs from the row before in the charge only: 40 is an alert, 10 a danger.
        r[9] = {.input = 0, .frequency = 0, .charge = 10, .status = 0x80};
        r[10].power = 75;
        r[11].power = 95;
        // The newest row has fractions, to show how the table rounds them.
        r[13] = {.input = 215.4, .output = 219.6, .power = 21, .frequency = 60.2, .charge = 87.5, .temperature = 25.3};
        return r;
    }();
    return rows;
}

// Seed 13 lies 13 * 300 = 3900 seconds after 08:00, at 09:05:00. With the year first, the order of
// the texts is also the order in time.
QString createdAtOf(int i)
{
    return QDateTime(QDate(2026, 2, 10), QTime(8, 0)).addSecs(i * 300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class StatusHistoryPageTest : public ListPageTest<StatusHistoryPage, SuccessStatusHistoryState>
{
protected:
    void open() { ASSERT_TRUE(openRoute(QStringLiteral("/status_history/"), QStringLiteral("historico.csv"))); }

    // Inserts in index order into an empty table, which gives seed i the id i + 1 that the tests
    // count on. The battery voltage is the same in each row because the table has no column for
    // it.
    void seed() override
    {
        auto db = route->database();
        QCoro::Task<bool> seeding = db->transaction([](SqlExecutor &executor) {
            for (int i = 0; i < int(readings().size()); ++i) {
                const Reading &r = readings()[i];
                executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, "
                                               "frequency, battery_charge, battery_voltage, temperature, status, "
                                               "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {r.input, r.output, r.power, r.frequency, r.charge, 13.6, r.temperature, r.status,
                                 createdAtOf(i)});
            }
            return true;
        });
        ASSERT_TRUE(waitForTask(std::move(seeding)));
    }

    // Waits until the page shows a state that satisfies `done`. The text after the assertion is
    // built on failure only and tells which rows and filters were there instead. A failure ends
    // this helper, not the test that called it.
    void waitForReload(const std::function<bool(const SuccessStatusHistoryState &)> &done)
    {
        ASSERT_TRUE(route->waitFor(done)) << "shown: " << shown().page.totalItems << " rows, "
                                          << shown().filters.size() << " filters: "
                                          << [&] {
                                                 QStringList q;
                                                 for (const FilterQuery &f : page()->control().filters())
                                                     q << f.column + QLatin1Char('=') + f.value.toString();
                                                 return q.join(QLatin1Char(' ')).toStdString();
                                             }();
    }

    // Applies a state, and an area when given, through the filter dialog.
    void filterBy(const QString &state, const std::optional<QString> &area, int expectedTotal)
    {
        StatusHistoryFilter *panel = openFilters();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(chooseValueInSelect(panel->stateFilter(), state));
        if (area)
            ASSERT_TRUE(chooseValueInSelect(panel->stateAreaFilter(), *area));
        click(panel->core()->filterButton());
        // The filters are checked as well as the total, so an unfiltered list with the same number
        // of rows does not pass.
        waitForReload([&](const auto &s) { return s.page.totalItems == expectedTotal && !s.filters.isEmpty(); });
    }

    // Records a reading every two seconds, kept for ten years.
    void recordEveryTwoSeconds()
    {
        // The period is stored before recording is switched on, so that recording starts with it.
        // The long retention keeps the seeded rows, which have fixed dates, from being cut during
        // the test.
        auto storage = route->router.rootInjector()->get<LocalStorage>();
        waitForTask(storage->set(StorageKeys::statusRecording,
                                 QStringLiteral("{\"recordingInterval\":\"year\",\"maxRecordingPeriod\":10,"
                                                "\"recordingToDatabasePeriod\":2,\"databaseSize\":null}")));
        waitForTask(storage->set(StorageKeys::isDataRecordingEnabled, true));
    }

    // Asks the database and not the page, so a test can tell that a row was stored even when the
    // page is expected to ignore it.
    int storedCount()
    {
        return route->query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).value(0).value("n").toInt();
    }
};

TEST_F(StatusHistoryPageTest, FirstDisplayIsTheNewestTenWithTheirTextsAndTheFooter)
{
    open();
    const auto &state = shown();
    EXPECT_EQ(state.page.totalItems, 14);
    EXPECT_EQ(state.page.totalPages, 2);
    // Ten of the fourteen rows fit on the first page, from seed 13 down to seed 4.
    EXPECT_EQ(shownSeeds(state), (QList<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
    const QStringList headers = columnHeaders(table());
    EXPECT_EQ(headers, (QStringList{"Data & Hora:created_at", "Tensão de Entrada:input_voltage",
                                    "Tensão de Saída:output_voltage", "Frequência:frequency",
                                    "Temperatura:temperature", "Potência de Saída:power",
                                    "Bateria (%):battery_charge"}));
    ASSERT_EQ(table()->rowWidgets().size(), 10);
    const TableRow &top = table()->props().rows.first();
    EXPECT_EQ(top.value("id").toInt(), 14);
    const QStringList texts{cellOf(top, "created_at").value,    cellOf(top, "input_voltage").value,
                            cellOf(top, "output_voltage").value, cellOf(top, "frequency").value,
                            cellOf(top, "temperature").value,    cellOf(top, "power").value,
                            cellOf(top, "battery_charge").value};
    // Values are rounded to whole numbers: 215.4 gives 215, 219.6 gives 220 and 87.5 gives 88.
    EXPECT_EQ(texts, (QStringList{"10/02/2026 09:05:00", "215 VAC", "220 VAC", "60 Hz", "25 °C", "21%", "88%"}));
    // The settings button, the legend and the footer's range.
    EXPECT_TRUE(table()->props().showSettings);
    EXPECT_FALSE(table()->props().showNewTask || table()->props().showCleanTests || table()->props().selectable);
    EXPECT_TRUE(table()->footer()->legend()->isVisibleTo(table()));
    EXPECT_EQ(table()->footer()->rangeLabel()->text(), "1 a 10 de 14");
    // On page 1 of 2 there is nothing to go back to, but one page ahead.
    EXPECT_FALSE(table()->footer()->pagingButton(1)->isEnabled());
    EXPECT_TRUE(table()->footer()->pagingButton(2)->isEnabled());
    EXPECT_EQ(table()->props().page, 1);
    // No column is marked as sorted, although the rows come newest first: that order applies
    // without any choice by the user.
    EXPECT_EQ(table()->props().orderBy, QString());
}

// Compares the text, the grade and the drawn colour of each cell. The grade follows the stored
// value and not the rounded text: seeds 1 and 2 both read "75 °C", but only the second, with
// exactly 75, is an alert.
TEST_F(StatusHistoryPageTest, EveryValueIsColouredByItsGrade)
{
    open();
    // With 25 rows per page the fourteen seeds share one page, which the line numbers below depend
    // on.
    ASSERT_TRUE(chooseRowsPerPage(table(), 25));
    waitForReload([](const auto &s) { return s.page.items.size() == 14; });
    using S = Severity;
    // Input, output, frequency, temperature, power and charge of each seed.
    const struct {
        int seed;
        QStringList texts;
        QList<S> grades;
    } cases[] = {
        {0, {"220 VAC", "220 VAC", "60 Hz", "25 °C", "30%", "100%"}, {S::none, S::none, S::none, S::none, S::none, S::none}},
        {1, {"220 VAC", "220 VAC", "60 Hz", "75 °C", "30%", "100%"}, {S::none, S::none, S::none, S::none, S::none, S::none}},
        {2, {"220 VAC", "220 VAC", "60 Hz", "75 °C", "30%", "100%"}, {S::none, S::none, S::none, S::alert, S::none, S::none}},
        {3, {"220 VAC", "220 VAC", "60 Hz", "95 °C", "30%", "100%"}, {S::none, S::none, S::none, S::alert, S::none, S::none}},
        {4, {"220 VAC", "220 VAC", "60 Hz", "95 °C", "30%", "100%"}, {S::none, S::none, S::none, S::danger, S::none, S::none}},
        {5, {"220 VAC", "220 VAC", "58 Hz", "25 °C", "30%", "100%"}, {S::none, S::none, S::alert, S::none, S::none, S::none}},
        {6, {"220 VAC", "220 VAC", "59 Hz", "25 °C", "30%", "100%"}, {S::none, S::none, S::none, S::none, S::none, S::none}},
        {7, {"220 VAC", "220 VAC", "60 Hz", "25 °C", "30%", "100%"}, {S::alert, S::none, S::none, S::none, S::none, S::none}},
        {8, {"0 VAC", "220 VAC", "0 Hz", "25 °C", "30%", "40%"}, {S::danger, S::none, S::danger, S::none, S::none, S::alert}},
        {9, {"0 VAC", "220 VAC", "0 Hz", "25 °C", "30%", "10%"}, {S::danger, S::none, S::danger, S::none, S::none, S::danger}},
        {10, {"220 VAC", "220 VAC", "60 Hz", "25 °C", "75%", "100%"}, {S::none, S::none, S::none, S::none, S::alert, S::none}},
        {11, {"220 VAC", "220 VAC", "60 Hz", "25 °C", "95%", "100%"}, {S::none, S::none, S::none, S::none, S::danger, S::none}},
    };
    // Must keep the order of `texts` and `grades` in the cases, as the three are read by the same
    // index.
    const QStringList keys{"input_voltage", "output_voltage", "frequency", "temperature", "power", "battery_charge"};
    const AppDesign &design = AppDesign::dark();
    const QList<TableRow> &rows = table()->props().rows;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seed);
        const int line = 13 - c.seed;
        ASSERT_EQ(rows[line].value("id").toInt(), c.seed + 1);
        for (int k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE(keys[k].toStdString());
            EXPECT_EQ(cellOf(rows[line], keys[k]).value, c.texts[k]);
            EXPECT_EQ(cellOf(rows[line], keys[k]).severity, c.grades[k]);
            // Reads the colour from the row widget, so a grade that is right in the data but not
            // painted is also caught.
            const QColor drawn = table()->rowWidgets()[line]->cellColor(keys[k]);
            EXPECT_EQ(drawn, c.grades[k] == S::alert    ? design.alert
                             : c.grades[k] == S::danger ? design.danger
                                                        : design.text);
        }
    }
}

TEST_F(StatusHistoryPageTest, SortingTogglesTheDirectionOfOneColumnAndAlwaysReturnsToPageOne)
{
    open();
    // Starting from page 2 makes the return to page 1 visible at the first press.
    clickPaging(table(), PageStep::next);
    waitForReload([](const auto &s) { return s.page.page == 2; });
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{3, 2, 1, 0}));

    const struct {
        // A first press on a column sorts it descending and a second one turns it round. Ascending
        // by temperature, seed 0 shares its 25 °C with others and comes first as the lowest id.
        const char *column;
        bool isAsc;
        int top;
    } presses[] = {
        {"temperature", false, 4}, // 95 °C first
        {"temperature", true, 0},  // 25 °C; equal values by id in the same direction
        {"power", false, 11},      // another column goes back to descending
        {"created_at", false, 13}, // the newest first
        {"created_at", true, 0},   // then the oldest
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.column);
        // The table is wider than the window: its header row scrolls sideways.
        QWidget *header = table()->columnHeader(QString::fromLatin1(p.column));
        ASSERT_NE(header, nullptr);
        table()->horizontalScroll()->ensureWidgetVisible(header, 0, 0);
        sortBy(table(), QString::fromLatin1(p.column));
        // The page number alone would not do: from the second press on, page 1 is already shown,
        // so the column and the direction are awaited too.
        waitForReload([&](const auto &s) {
            return s.page.page == 1 && page()->control().orderBy() == QString::fromLatin1(p.column)
                   && page()->control().isAsc() == p.isAsc;
        });
        EXPECT_EQ(table()->props().page, 1);
        EXPECT_EQ(table()->props().orderBy, QString::fromLatin1(p.column));
        EXPECT_EQ(table()->props().isAsc, p.isAsc);
        EXPECT_EQ(shownSeeds(shown()).first(), p.top);
    }
}

TEST_F(StatusHistoryPageTest, TheStateFilterFollowsTheLimitsAndShowsItsChips)
{
    open();
    const struct {
        const char *state;
        const char *area;
        // The seeds expected on page 1, newest first; when more rows match than fit, the list is
        // shorter than the total.
        QList<int> seeds;
        QStringList chips;
    } cases[] = {
        {"alert", "temperature", {3, 2}, {"Estado: Alerta", "Área de ação do Estado: Temperatura"}},
        {"danger", "temperature", {4}, {"Estado: Perigo", "Área de ação do Estado: Temperatura"}},
        {"none", "temperature", {13, 12, 11, 10, 9, 8, 7, 6, 5, 1}, {"Estado: Nenhum", "Área de ação do Estado: Temperatura"}},
        {"alert", "frequency", {5}, {"Estado: Alerta", "Área de ação do Estado: Frequência"}},
        {"alert", "inputVoltage", {7}, {"Estado: Alerta", "Área de ação do Estado: Tensão de entrada"}},
        {"danger", "batteryCharge", {9}, {"Estado: Perigo", "Área de ação do Estado: Carga da bateria"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.state) + "/" + c.area);
        // Without a temperature grade there are 14 - 2 alerts - 1 danger = 11 rows. Ten fit on the
        // page, which is why seed 0 is missing from the list above.
        const int total = c.state == std::string("none") ? 11 : int(c.seeds.size());
        // The filter of the case before is replaced, not added to: just two chips are expected
        // after each pass.
        filterBy(QString::fromLatin1(c.state), QString::fromLatin1(c.area), total);
        EXPECT_EQ(shownSeeds(shown()), c.seeds);
        EXPECT_EQ(chipTexts(table()), c.chips);
        EXPECT_EQ(table()->props().page, 1);
    }
    // The control queries the area's column.
    EXPECT_EQ(page()->control().filters(),
              (QList<FilterQuery>{{"state", SqlOperator::equal, QStringLiteral("danger")},
                                  {"state_area", SqlOperator::equal, QStringLiteral("battery_charge")}}));
}

TEST_F(StatusHistoryPageTest, TheAreaNeedsAStateAndRemovingAChipRemovesWhatItContains)
{
    open();
    StatusHistoryFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->stateFilter()->props().label, "Estado");
    EXPECT_EQ(panel->stateAreaFilter()->props().label, "Área de ação do Estado");
    QStringList states, areas;
    for (const SelectListModel &item : panel->stateFilter()->props().items)
        states << item.label;
    for (const SelectListModel &item : panel->stateAreaFilter()->props().items)
        areas << item.label;
    EXPECT_EQ(states, (QStringList{"Nenhum", "Alerta", "Perigo"}));
    EXPECT_EQ(areas, (QStringList{"Tensão de entrada", "Temperatura", "Carga da bateria", "Frequência",
                                  "Potência de saída"}));
    // An area has no meaning without a state, so its select stays disabled until one is chosen.
    EXPECT_FALSE(panel->stateAreaFilter()->props().enabled);
    click(panel->stateAreaFilter()->field()); // no state yet: the area does not open
    EXPECT_FALSE(panel->stateAreaFilter()->isOpen());
    EXPECT_FALSE(panel->map().contains(StatusHistoryFilters::stateArea));
    ASSERT_TRUE(chooseValueInSelect(panel->stateFilter(), QStringLiteral("alert")));
    EXPECT_TRUE(panel->stateAreaFilter()->props().enabled);
    ASSERT_TRUE(chooseValueInSelect(panel->stateAreaFilter(), QStringLiteral("temperature")));
    // A range with times: the start time narrows the start.
    panel->pickStartDate(QDateTime(QDate(2026, 2, 10), QTime(0, 0)));
    // 08:10 is exactly the time of seed 2, so the two rows expected below also show that the start
    // is included in the range.
    panel->pickStartTime(QTime(8, 10), QDateTime(QDate(2026, 2, 10), QTime(8, 10)));
    click(panel->core()->filterButton());
    // The four filters are the state, its area, the start date and the start time. Seeds 2 and 3
    // are the temperature alerts from 08:10 on.
    waitForReload([](const auto &s) { return s.page.totalItems == 2 && s.filters.size() == 4; });
    EXPECT_EQ(chipTexts(table()).size(), 3); // the range, "Estado" and the area; none for the time

    // "Estado" takes the area with it; the range stays.
    click(chipOf(table(), "Estado")->closeMark());
    // The range alone leaves seeds 2 to 13, twelve rows.
    waitForReload([](const auto &s) { return s.page.totalItems == 12; });
    EXPECT_EQ(shown().filters.keys(),
              (QList<StatusHistoryFilters>{StatusHistoryFilters::initialDate, StatusHistoryFilters::initialTime}));
    // The state keeps date and time apart, but the query gets a single condition made from both.
    EXPECT_EQ(page()->control().filters().size(), 1);
    // The range chip takes both time and date.
    click(table()->header()->filterChips()->chips().first()->closeMark());
    waitForReload([](const auto &s) { return s.page.totalItems == 14; });
    EXPECT_TRUE(shown().filters.isEmpty());
    EXPECT_TRUE(page()->control().filters().isEmpty());

    // Removing only the area keeps the state.
    // (The filter's load limits: 95 % is an alert load, 75 % none.)
    filterBy(QStringLiteral("alert"), QStringLiteral("power"), 1);
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{11}));
    click(chipOf(table(), "Área de ação do Estado")->closeMark());
    // An alert in any area.
    waitForReload([](const auto &s) { return s.filters.size() == 1 && s.page.totalItems == 6; });
    // Seed 11 matches by its load, 8 by its charge, 7 by its input, 5 by its frequency, and 3 and
    // 2 by their temperature. Seed 8 counts although its input is a danger, as one alert is
    // enough.
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{11, 8, 7, 5, 3, 2}));
    EXPECT_EQ(chipTexts(table()), (QStringList{"Estado: Alerta"}));
}

TEST_F(StatusHistoryPageTest, ARecordedReadingComesOnTopOfPageOneOnlyWithoutFilters)
{
    open();
    auto status = route->router.rootInjector()->get<GetStatusService>();
    // A reading from the UPS must have come in before recording is switched on, so that there is
    // something to store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->lastStatus().has_value(); }, 20000));
    recordEveryTwoSeconds();
    // The fourteen seeds plus at least one recorded row; more may have been stored by the time the
    // state is seen.
    waitForReload([](const auto &s) { return s.page.totalItems >= 15; });
    {
        const auto &state = shown();
        // The newest stored row on top, as stored; a full page keeps ten
        // rows and the page count follows the total.
        ASSERT_TRUE(state.page.items.first().id);
        EXPECT_GE(*state.page.items.first().id, 15);
        EXPECT_TRUE(state.page.items.first().createdAt);
        EXPECT_EQ(state.page.items.size(), 10);
        // Division rounded up: 15 rows give 24 / 10 = 2 pages, and 21 give 30 / 10 = 3.
        EXPECT_EQ(state.page.totalPages, (state.page.totalItems + 9) / 10);
        // "1 a 10 de 15" comes with "next" enabled.
        EXPECT_EQ(table()->footer()->rangeLabel()->text(),
                  QStringLiteral("1 a 10 de %1").arg(state.page.totalItems));
        EXPECT_TRUE(table()->footer()->pagingButton(2)->isEnabled());
        const TableRow &top = table()->props().rows.first();
        // No seed has 218 V or 30 °C, so the top row must be a live reading.
        EXPECT_EQ(cellOf(top, "input_voltage").value, "218 VAC");
        EXPECT_EQ(cellOf(top, "temperature").value, "30 °C");
        const SqlRow stored = route->query(QStringLiteral("SELECT * FROM status_history WHERE id = ?"),
                                           {*state.page.items.first().id})
                                  .value(0);
        // The state holds the charge as stored, not the rounded number of the cell.
        EXPECT_DOUBLE_EQ(stored.value("battery_charge").toDouble(), *state.page.items.first().battery);
    }

    // Page 2 stays as loaded while rows are stored.
    clickPaging(table(), PageStep::next);
    waitForReload([](const auto &s) { return s.page.page == 2; });
    // The rows and the total are copied, to be compared after more rows have been stored.
    QList<int> second = shownSeeds(shown());
    int total = shown().page.totalItems;
    int before = storedCount();
    // Waits for a new row in the database first; otherwise an unchanged page would only show that
    // nothing had happened yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCount() > before; }, 10000));
    // Gives the page time to react to the stored row, if it were going to.
    QTest::qWait(200);
    EXPECT_EQ(shownSeeds(shown()), second);
    EXPECT_EQ(shown().page.totalItems, total);

    // So does page 1 under a filter.
    clickPaging(table(), PageStep::previous);
    waitForReload([](const auto &s) { return s.page.page == 1; });
    filterBy(QStringLiteral("alert"), QStringLiteral("temperature"), 2);
    // Counted again, as rows went on being stored while the filter was applied.
    before = storedCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCount() > before; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{3, 2}));
    EXPECT_EQ(shown().page.totalItems, 2);
}

TEST_F(StatusHistoryPageTest, CsvExportWritesWhatTheFiltersSelectUnderTheHeaderLine)
{
    open();
    filterBy(QStringLiteral("alert"), QStringLiteral("temperature"), 2);
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(route->dialog->path); }, 10000));
    // The file can exist before its last line is written, so the end of the export is awaited
    // before reading.
    ASSERT_TRUE(route->waitForExportEnd());
    // The UTF-8 byte order mark lets spreadsheet programs read the accented headers correctly.
    EXPECT_TRUE(exportfiles::readBytes(route->dialog->path).startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> records = exportfiles::parseCsv(route->dialog->path);
    // The header line plus seeds 3 and 2.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0], (QStringList{"Data & Hora", "Tensão de Entrada (V)", "Tensão de Saída (V)",
                                       "Frequência (Hz)", "Temperatura (°C)", "Potência (%)", "Bateria (%)"}));
    // Newest first.
    EXPECT_EQ(records[1].first(), "10/02/2026 08:15:00");
    EXPECT_EQ(records[2].first(), "10/02/2026 08:10:00");
    // The export does not round as the table does: 94.9 is "95 °C" on screen but begins with 94
    // here.
    EXPECT_TRUE(records[1].at(4).startsWith("94")) << records[1].join(',').toStdString();
    EXPECT_TRUE(records[2].at(4).startsWith("75")) << records[2].join(',').toStdString();
}

TEST_F(StatusHistoryPageTest, AFailedLoadShowsTheErrorTextAndIgnoresLiveRows)
{
    // Built by hand instead of with `open()`, because the table has to be renamed after the
    // seeding and before the page's first load.
    route = std::make_unique<Route>(QStringLiteral("/status_history/"));
    seed();
    route->query(QStringLiteral("ALTER TABLE status_history RENAME TO status_history_old"));
    ASSERT_TRUE(route->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->body()->showsError(); }, 10000));
    EXPECT_EQ(page()->body()->errorView()->text(), "Erro");
    StatusModel reading;
    reading.id = 99;
    reading.inputVoltage = 220;
    reading.battery = 100;
    // Stands for a reading arriving live. It must not turn the error into a list with a single
    // row.
    page()->bloc()->add<UpdateStatusListEvent>(reading);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page()->bloc()->stateIs<ErrorStatusHistoryState>());
    EXPECT_TRUE(page()->body()->showsError());
    // The next good load replaces the error.
    route->query(QStringLiteral("ALTER TABLE status_history_old RENAME TO status_history"));
    page()->bloc()->add<LoadStatusHistoryEvent>(page()->control());
    ASSERT_TRUE(route->waitForTable());
    // Still fourteen: the reading with id 99 went to the page only and was never stored.
    EXPECT_EQ(shown().page.totalItems, 14);
}

TEST_F(StatusHistoryPageTest, LeavingTheRouteDuringALoadTouchesNothing)
{
    ASSERT_TRUE(openRoute(QStringLiteral("/status_history/")));
    route->router.navigate(QStringLiteral("/"));
    QCoreApplication::processEvents();

    // The database worker is held until the route is left.
    DatabaseHold hold(route->database());
    ASSERT_TRUE(route->enter());
    // Becomes null when the page is deleted, which is checked after the route is left.
    QPointer<StatusHistoryPage> entered = page();
    // Shares ownership, so the bloc can still be examined once its page is gone.
    std::shared_ptr<StatusHistoryBloc> bloc = entered->bloc();
    ASSERT_TRUE(bloc->stateIs<LoadingStatusHistoryState>());
    EXPECT_TRUE(entered->body()->loadingIndicator()->isVisibleTo(entered->body()));
    // Puts an export behind the held load, so two pieces of work are pending when the route is
    // left.
    bloc->add<ExportStatusHistoryEvent>(ExportType::csv, QList<FilterQuery>{});
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bloc->isClosed());
    // The pending results arrive now, when the page is gone and the bloc is closed.
    hold.release();
    QTest::qWait(300);
    EXPECT_TRUE(entered.isNull());
    // The load has ended, yet the state is still the loading one: a closed bloc takes no new
    // state.
    EXPECT_TRUE(bloc->stateIs<LoadingStatusHistoryState>());
    // Closing a second time must do no harm.
    bloc->close();
    ASSERT_TRUE(route->enter());
    // The old bloc is still held here, so its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(page()->bloc(), bloc);
    EXPECT_TRUE(route->waitForTable());
}

TEST_F(StatusHistoryPageTest, TheSettingsButtonOpensTheHistoryManagementAndLeavingClosesTheFilterDialog)
{
    open();
    StatusHistoryFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    // The dialog may be deleted as well as closed, so the pointer must notice its end; the wait
    // below accepts either.
    QPointer<DialogRoute> dialogRoute = DialogRoute::of(panel->core());
    ASSERT_NE(dialogRoute, nullptr);
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogRoute || dialogRoute->isClosed(); }, 5000));

    // The page is entered afresh, as leaving the route took the first one away.
    ASSERT_TRUE(route->enter());
    ASSERT_TRUE(route->waitForTable());
    click(table()->header()->settingsButton());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return route->router.currentPath() == QStringLiteral("/ups_history_management/"); }, 5000));
}

} // namespace
