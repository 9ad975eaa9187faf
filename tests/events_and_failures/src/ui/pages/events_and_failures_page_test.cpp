/*
 * Drives the events log page through its real route, with a database seeded with the 17 known rows
 * and a simulated UPS that can raise live events. Tests act as a user would, by choosing filters,
 * closing chips, paging and exporting, then wait for the state to change before they compare the
 * table, the state and the stored rows. Where the data must differ before the first load, a test
 * builds the route itself, seeds it and only then starts it. Later tests leave or re-enter the
 * route while work is pending and check which page and state holder survive.
 */
#include "events_log_route.h"

#include "app/app_dialogs.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/exporting_popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/loading_list_core.h"
#include "events_and_failures/src/ui/components/events_and_failures_filter.h"
#include "support/close_dialogs.h"
#include "support/events_log_rows.h"
#include "support/export_file_readers.h"
#include "support/wait_until.h"
#include "support/list_page_test.h"
#include "support/pointer_controls.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {

using eventslog::everyKind;

// The texts of the rows shown, "event/alert", top first.
QStringList shownRows(const SuccessEventsAndFailuresState &state)
{
    QStringList rows;
    for (const EventsAndFailuresModel &row : state.page.items)
        rows << row.eventDescription + QLatin1Char('/') + row.alertDescription;
    return rows;
}

// Takes only the labels, as the user reads them; the tests choose entries by their values instead,
// such as "beep" for the label "Bipe".
QStringList labelsOf(const std::vector<SelectListModel> &items)
{
    QStringList labels;
    for (const SelectListModel &item : items)
        labels << item.label;
    return labels;
}

class EventsAndFailuresPageTest
    : public ListPageTest<EventsAndFailuresPage, SuccessEventsAndFailuresState, EventsLogRoute>
{
protected:
    // The log over the rows of every kind, with the UPS connected.
    void open() { ASSERT_TRUE(openRoute()); }

    // Row i gets the time createdAtOf(i), which rises with i, so the newest-first list shows the
    // seed backwards: row 16 on top, row 0 last. is_failure is stored as the text "true" or
    // "false".
    void seed() override
    {
        auto db = route->database();
        for (int i = 0; i < int(everyKind().size()); ++i) {
            const eventslog::Row &row = everyKind()[i];
            waitForTask(db->insert(QStringLiteral("INSERT INTO events_and_failures (event_description, "
                                                  "alert_description, is_failure, created_at) VALUES (?, ?, ?, ?)"),
                                   {row.event, row.alert, row.failure ? QStringLiteral("true") : QStringLiteral("false"),
                                    eventslog::createdAtOf(i)}));
        }
    }

    // Needed after each action that loads, because the new state arrives later through the event
    // loop. The condition should be one the current state does not meet yet, or the wait ends on
    // the old rows. The message tells how many rows were shown when the time ran out.
    void waitForReload(const std::function<bool(const SuccessEventsAndFailuresState &)> &done)
    {
        ASSERT_TRUE(route->waitFor(done)) << "shown: " << shown().page.totalItems << " rows";
    }

    // The dialog of the export that has ended, once its buttons are drawn.
    ExportingPopupCore *finishedExport()
    {
        // Looked up afresh on each poll, since the top dialog can change or close in between; the
        // cast gives null for a dialog with other content. The title alone is not enough: the
        // tests click the buttons, so the primary one must be visible and have a size. Null is
        // returned after 10 seconds.
        ExportingPopupCore *done = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                DialogRoute *top = route->dialogs()->top();
                done = top && !top->isClosed() ? qobject_cast<ExportingPopupCore *>(top->content()) : nullptr;
                return done && done->titleLabel()->text() == QStringLiteral("Dados exportados com sucesso!")
                    && done->primaryButton()->isVisible() && !done->primaryButton()->rect().isEmpty();
            },
            10000);
        return shown ? done : nullptr;
    }

    // The first status that arrives counts as connected. Tests that play UPS events wait for it
    // first, so that the change they cause falls into a running connection.
    bool waitForConnection()
    {
        auto status = route->router.rootInjector()->get<GetStatusService>();
        return QTest::qWaitFor([&] { return status->lastStatus().has_value(); }, 20000);
    }

    // The rows stored after `id`, newest first, as "event/alert".
    QStringList storedAfter(qint64 id)
    {
        QStringList rows;
        for (const SqlRow &row : route->query(QStringLiteral("SELECT * FROM events_and_failures WHERE id > ? "
                                                             "ORDER BY created_at DESC, id DESC"),
                                              {id})) {
            rows << row.value("event_description").toString() + QLatin1Char('/')
                        + row.value("alert_description").toString();
        }
        return rows;
    }

    // Serves as the mark for storedAfter(). On an empty table MAX(id) is NULL, which converts to
    // 0, so every row stored later still counts as new.
    qint64 lastId()
    {
        return route->query(QStringLiteral("SELECT MAX(id) AS m FROM events_and_failures")).value(0).value("m").toLongLong();
    }

};

TEST_F(EventsAndFailuresPageTest, FirstDisplayIsTheNewestTenWithFailuresInTheDangerColour)
{
    open();
    const auto &state = shown();
    EXPECT_EQ(state.page.totalItems, 17);
    EXPECT_EQ(state.page.totalPages, 2);
    ASSERT_EQ(table()->rowWidgets().size(), 10);
    EXPECT_EQ(table()->props().page, 1);
    // No column has been chosen for sorting yet, so the table carries an empty name although the
    // rows already come newest first.
    EXPECT_EQ(table()->props().orderBy, QString());
    const QStringList headers = columnHeaders(table());
    EXPECT_EQ(headers, (QStringList{"Data & Hora:created_at", "Evento:event_description", "Alerta:alert_description"}));
    EXPECT_FALSE(table()->props().showSettings || table()->props().showNewTask || table()->props().showCleanTests
                 || table()->props().selectable);

    const QList<TableRow> &rows = table()->props().rows;
    // The table shows the time without seconds, while the export writes them, as in "10/02/2026
    // 08:06:00".
    EXPECT_EQ(cellOf(rows.first(), "created_at").value, "10/02/2026 08:16");
    EXPECT_EQ(cellOf(rows.first(), "event_description").value, "Bipe");
    // Newest ten: rows 16 down to 7 of the seed.
    for (int i = 0; i < 10; ++i) {
        const eventslog::Row &seeded = everyKind()[16 - i];
        SCOPED_TRACE(seeded.alert.toStdString());
        EXPECT_EQ(cellOf(rows[i], "alert_description").value, seeded.alert);
        EXPECT_EQ(cellOf(rows[i], "alert_description").severity, seeded.failure ? Severity::danger : Severity::none);
        EXPECT_EQ(cellOf(rows[i], "event_description").severity, Severity::none);
    }
    // The failure's alert is drawn in the danger colour, the others in the text colour.
    const AppDesign &design = AppDesign::dark();
    auto colourOf = [&](int line) { return table()->rowWidgets()[line]->cellColor(QStringLiteral("alert_description")); };
    EXPECT_EQ(colourOf(4), design.danger); // "Desligar PC + UPS" / "Evento não executado"
    EXPECT_EQ(colourOf(0), design.text);   // "Bipe" / "Desativo"
}

TEST_F(EventsAndFailuresPageTest, TheEventSelectOffersNineKindsAndTheAlertSelectFollowsTheChosenKind)
{
    open();
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labelsOf(panel->eventFilter()->props().items),
              (QStringList{"Atualização em tempo real", "Teste bateria (10s)", "Teste bateria (minutos)",
                           "Teste bateria (autonomia baixa)", "Desligar PC", "Desligar PC + UPS",
                           "Desligar PC + Reiniciar UPS", "Shutdown", "Bipe"}));
    EXPECT_EQ(panel->eventFilter()->props().label, "Evento");
    // Without an event there is nothing to choose an alert from, so the select is disabled as well
    // as empty.
    EXPECT_FALSE(panel->alertFilter()->props().enabled);
    EXPECT_TRUE(panel->alertFilter()->props().items.empty());

    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("shutdown")));
    EXPECT_TRUE(panel->alertFilter()->props().enabled);
    EXPECT_EQ(labelsOf(panel->alertFilter()->props().items),
              (QStringList{"Shutdown iniciado", "Shutdown não executado"}));
    ASSERT_TRUE(chooseValueInSelect(panel->alertFilter(), QStringLiteral("Shutdown iniciado")));
    EXPECT_EQ(panel->alertFilter()->props().selectedLabel, QStringLiteral("Shutdown iniciado"));
    EXPECT_TRUE(panel->map().contains(EventsAndFailuresFilters::alert));

    // Another kind, once the list has closed (a click while it still closes
    // opens nothing), starts without an alert.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->eventFilter()->listWidget() == nullptr; }, 3000));
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("beep")));
    EXPECT_EQ(panel->eventFilter()->props().selectedLabel, QStringLiteral("Bipe"));
    EXPECT_EQ(labelsOf(panel->alertFilter()->props().items), (QStringList{"Ativo", "Desativo"}));
    // Both sides are checked, the label on display and the entry in the panel's map: an alert left
    // in the map would still filter although the select looks empty, and "Shutdown iniciado" never
    // occurs with "Bipe".
    EXPECT_EQ(panel->alertFilter()->props().selectedLabel, std::nullopt);
    EXPECT_FALSE(panel->map().contains(EventsAndFailuresFilters::alert));
    click(panel->core()->cancelButton());
}

TEST_F(EventsAndFailuresPageTest, TheMinutesFilterListsEveryMinutesTestAndNeverTheOtherTests)
{
    open();
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("minutesTest")));
    click(panel->core()->filterButton());
    // Three of the 17 rows have a number of minutes in their text: 120m, 15m and 1m. The 10-second
    // and the low-autonomy tests start with the same words and must stay out.
    waitForReload([](const auto &state) { return state.page.totalItems == 3; });
    EXPECT_EQ(shownRows(shown()), (QStringList{"Teste bateria (120m)/Falha no evento",
                                               "Teste bateria (15m)/Evento cancelado", "Teste bateria (1m)/Evento ok"}));
    EXPECT_EQ(chipTexts(table()), (QStringList{"Evento: Teste bateria (minutos)"}));
    // The page passes the label on unchanged. No seeded row has "(minutos)" in its text, so
    // turning it into any number of minutes is left to the query.
    EXPECT_EQ(page()->control().filters(),
              (QList<FilterQuery>{{"event_description", SqlOperator::equal, QStringLiteral("Teste bateria (minutos)")}}));
}

TEST_F(EventsAndFailuresPageTest, EventAndAlertShowTheirChipsAndRemovingAChipRemovesWhatItContains)
{
    open();
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("realTime")));
    ASSERT_TRUE(chooseValueInSelect(panel->alertFilter(), QStringLiteral("Bateria")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 2; });
    EXPECT_EQ(shownRows(shown()), (QStringList{"Atualização em tempo real/Bateria descarregada",
                                               "Atualização em tempo real/Bateria (12%)"}));
    EXPECT_EQ(chipTexts(table()), (QStringList{"Evento: Atualização em tempo real", "Alerta: Bateria"}));

    // "Alerta" goes alone; the event stays.
    click(chipOf(table(), "Alerta")->closeMark());
    // Six seeded rows are real-time updates. The count moves from 2 to 6 and not to 17, which
    // shows that closing the alert chip kept the event filter.
    waitForReload([](const auto &state) { return state.page.totalItems == 6; });
    EXPECT_EQ(chipTexts(table()), (QStringList{"Evento: Atualização em tempo real"}));

    // The event chip takes the alert with it.
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    // A reopened panel starts from the filters in force, so the event is already chosen and an
    // alert can be picked straight away.
    EXPECT_EQ(panel->eventFilter()->props().selectedLabel, QStringLiteral("Atualização em tempo real"));
    ASSERT_TRUE(chooseValueInSelect(panel->alertFilter(), QStringLiteral("Falha na rede elétrica")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 1; });
    click(chipOf(table(), "Evento")->closeMark());
    // Back to all 17 rows. An alert left behind would keep the list at one row, because "Falha na
    // rede elétrica" belongs to the event just removed.
    waitForReload([](const auto &state) { return state.page.totalItems == 17; });
    EXPECT_TRUE(chipTexts(table()).isEmpty());
    EXPECT_TRUE(page()->control().filters().isEmpty());

    // The range chip takes both times with it.
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    panel->pickStartDate(QDateTime(QDate(2026, 2, 10), QTime(0, 0)));
    panel->pickStartTime(QTime(8, 10), QDateTime(QDate(2026, 2, 10), QTime(8, 10)));
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("beep")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 2; });
    // Date, time and event are three filters but only two chips, since date and time share the
    // range chip. From 08:10 on there are seven seeded rows, 10 to 16, and two of them are "Bipe";
    // the counts 2 and 7 in this part follow from that.
    EXPECT_EQ(shown().filters.size(), 3);
    EXPECT_EQ(chipTexts(table()).size(), 2);
    click(chipOf(table(), "Evento")->closeMark());
    waitForReload([](const auto &state) { return state.page.totalItems == 7; });
    EXPECT_EQ(shown().filters.keys(),
              (QList<EventsAndFailuresFilters>{EventsAndFailuresFilters::initialDate, EventsAndFailuresFilters::initialTime}));
    click(table()->header()->filterChips()->chips().first()->closeMark());
    waitForReload([](const auto &state) { return state.page.totalItems == 17; });
    EXPECT_TRUE(shown().filters.isEmpty());
}

TEST_F(EventsAndFailuresPageTest, ALiveMainsFailureShowsTheStoredRowsOnPageOneAndNothingOnPageTwo)
{
    open();
    ASSERT_TRUE(waitForConnection());
    // Taken before the mains fail, so that storedAfter() returns exactly the rows this failure
    // brings.
    const qint64 before = lastId();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    waitForReload([](const auto &state) { return state.page.totalItems >= 19; });
    QTest::qWait(1500); // every record of the failure has been written
    // The failure and the danger readings it brings (input voltage, frequency).
    const QStringList stored = storedAfter(before);
    ASSERT_GE(stored.size(), 2) << stored.join(" | ").toStdString();
    EXPECT_TRUE(stored.contains("Atualização em tempo real/Falha na rede elétrica"));
    EXPECT_TRUE(stored.contains("Atualização em tempo real/Tensão de entrada (0VAC)"));
    const int added = int(stored.size());
    // The total grows by the number of rows stored, whatever that is, while the page stays at ten
    // because new rows push the oldest off the bottom. Two pages hold for up to three new rows: 17
    // + 3 = 20.
    EXPECT_EQ(shown().page.totalItems, 17 + added);
    EXPECT_EQ(shown().page.totalPages, 2);
    EXPECT_EQ(shown().page.items.size(), 10);
    EXPECT_EQ(shownRows(shown()).mid(0, added), stored);
    // Live rows must carry the id and time they were stored with, like loaded ones, or they could
    // not be told apart or put in order.
    for (const EventsAndFailuresModel &row : shown().page.items.mid(0, added))
        EXPECT_TRUE(row.id && row.createdAt);
    EXPECT_EQ(table()->rowWidgets().size(), 10);
    // Page 2 and back, once the failure's dialog is closed: the reload shows
    // what the live page showed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->dialogs()->top() != nullptr; }, 5000));
    // Closing returns the titles of the dialogs it closed, so this also checks that the failure
    // raised one dialog and no other.
    EXPECT_EQ(closeDialogs(route->dialogs()), QStringList{"Falha na rede elétrica!"});
    const QStringList live = shownRows(shown());
    clickPaging(table(), PageStep::next);
    waitForReload([](const auto &state) { return state.page.page == 2; });
    clickPaging(table(), PageStep::previous);
    waitForReload([](const auto &state) { return state.page.page == 1; });
    EXPECT_EQ(shownRows(shown()), live);

    // On page 2 a new row changes nothing until the next load.
    clickPaging(table(), PageStep::next);
    waitForReload([](const auto &state) { return state.page.page == 2; });
    const QStringList second = shownRows(shown());
    const qint64 beforeReturn = lastId();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    // Waits on the database rather than the page, because the page is expected not to change. The
    // short wait after it gives a wrongly applied update the time to show up before the rows are
    // compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !storedAfter(beforeReturn).isEmpty(); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(shownRows(shown()), second);
    EXPECT_EQ(shown().page.totalItems, 17 + added);
}

TEST_F(EventsAndFailuresPageTest, UnderAFilterLiveRowsAddToTheTotalButNoPageThatWouldComeBackEmpty)
{
    // The route is built by hand here because the extra rows must be stored before the first load;
    // open() would go on with the plain seed.
    route = std::make_unique<EventsLogRoute>();
    seed();
    // Eight more beeper rows: "Bipe" then selects ten, one full page.
    auto db = route->database();
    // Times 07:00 to 07:07 lie before the seed's, so these rows sort below the two seeded "Bipe"
    // rows.
    for (int i = 0; i < 8; ++i)
        waitForTask(db->insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, "
                                              "is_failure, created_at) VALUES ('Bipe', 'Ativo', 'false', ?)"),
                               {QStringLiteral("2026-02-10 07:%1:00").arg(i, 2, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(route->start());
    ASSERT_TRUE(route->waitForTable());
    ASSERT_TRUE(waitForConnection());
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("beep")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 10; });
    ASSERT_EQ(shown().page.totalPages, 1);

    // The mains fail: its rows go on top although they are no beeper rows.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    waitForReload([](const auto &state) { return state.page.totalItems >= 12; });
    // Twelve rows at ten per page would make two pages, but the added rows do not match the
    // filter, so a load of page 2 would find nothing. The page count therefore stays as the last
    // load gave it while the total grows.
    EXPECT_EQ(shown().page.totalPages, 1);
    EXPECT_EQ(table()->props().totalPages, 1);
    EXPECT_EQ(shownRows(shown()).first().section(QLatin1Char('/'), 0, 0), "Atualização em tempo real");
    // The footer counts the rows on the page, not the total.
    ASSERT_EQ(table()->rowWidgets().size(), 10);
    EXPECT_EQ(table()->footer()->rangeLabel()->text(),
              QStringLiteral("1 a 10 de %1").arg(shown().page.totalItems));
    // No next page to go to: under the filter it would hold nothing.
    EXPECT_FALSE(table()->footer()->pagingButton(2)->isEnabled());
    EXPECT_FALSE(table()->footer()->pagingButton(3)->isEnabled());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
}

TEST_F(EventsAndFailuresPageTest, ARefusedActionShowsItsStoredRowOnTopWithTheFiltersKept)
{
    open();
    ASSERT_TRUE(waitForConnection());
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("shutdown")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 2; });

    auto injector = route->router.rootInjector();
    auto mediator = injector->get<EventMediator>();
    auto minutes = injector->get<MinutesTestEvent>();
    auto quick = injector->get<QuickTestEvent>();
    // Three minutes go out as the two-digit command T03. Waiting for that command makes sure a
    // test is running before the quick test is asked for; otherwise there would be nothing to
    // refuse.
    minutes->minutes = 3;
    waitForTask(mediator->executeEvent(*minutes));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("T03")));
    waitForTask(mediator->executeEvent(*quick)); // refused: a test runs
    // The list goes from the two shutdown rows to three. The added row is the refused quick test,
    // so the minutes test that did start has added none by then.
    waitForReload([](const auto &state) { return state.page.totalItems == 3; });
    EXPECT_EQ(shownRows(shown()).first(), "Teste bateria (10s)/Evento não executado");
    EXPECT_EQ(cellOf(table()->props().rows.first(), "alert_description").severity, Severity::danger);
    // The filters still applied are still shown.
    EXPECT_EQ(chipTexts(table()), (QStringList{"Evento: Shutdown"}));
    EXPECT_EQ(page()->control().filters().size(), 1);
    // Ends the running minutes test; the CT command shows that the cancel reached the UPS.
    mediator->cancelLastEvent();
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("CT")));
}

TEST_F(EventsAndFailuresPageTest, CsvExportWritesWhatTheFiltersSelectAndAnEmptyRangeWritesNoFile)
{
    open();
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(chooseValueInSelect(panel->eventFilter(), QStringLiteral("quickTest")));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 1; });
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(route->dialog->path); }, 10000));
    // Only the filtered row is written, although the log holds 17: the export takes the page's
    // filters, and its time is that of seed row 6.
    EXPECT_EQ(exportfiles::parseCsv(route->dialog->path),
              (QList<QStringList>{{"Data & Hora", "Evento", "Alerta"},
                                  {"10/02/2026 08:06:00", "Teste bateria (10s)", "Evento ok"}}));

    // One export at a time: the first one has ended; "Fechar" closes its dialog.
    ASSERT_TRUE(route->waitForExportEnd());
    ExportingPopupCore *done = finishedExport();
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->secondaryButton()->props().label, "Fechar");
    // The dialog may be deleted as soon as it closes, so it is held by a QPointer taken before the
    // click; a null pointer counts as closed in the wait below.
    QPointer<DialogRoute> doneRoute = DialogRoute::of(done);
    click(done->secondaryButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doneRoute || doneRoute->isClosed(); }, 5000));
    // The export menu has shrunk closed; its layer takes every click until then.
    ExportOptionCore *exporter = table()->header()->exportOption();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exporter->menuEntry(ExportType::csv) == nullptr; }, 3000));
    // The first export's file has to go, or the final check that no file exists would find this
    // one.
    QFile::remove(route->dialog->path);
    panel = openFilters();
    ASSERT_NE(panel, nullptr);
    panel->pickStartDate(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    click(panel->core()->filterButton());
    waitForReload([](const auto &state) { return state.page.totalItems == 0; });
    EXPECT_EQ(table()->emptyTable()->text(), "Nenhum dado encontrado.");
    EXPECT_TRUE(table()->emptyTable()->isVisible());
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    // The shell's dialog tells why nothing was written.
    auto noDataDialog = [&] {
        for (DialogRoute *dialog : route->dialogs()->routes()) {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->text() == QStringLiteral("Sem dados novos para exportar!"))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(noDataDialog, 10000));
    EXPECT_FALSE(QFileInfo::exists(route->dialog->path));
}

TEST_F(EventsAndFailuresPageTest, AFileNoProgramCanOpenIsToldInsteadOfNothingHappening)
{
    open();
    // Makes the opener refuse, while the export itself still succeeds. The test thus separates
    // writing the file from showing it: the success dialog must appear first, and the error only
    // after its button is clicked.
    route->opener->opens = false;
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    ExportingPopupCore *done = finishedExport();
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->primaryButton()->props().label, "Visualizar arquivo");
    click(done->primaryButton());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            SnackBarCore *toast = route->dialogs()->currentToast();
            return toast && toast->props().message == AppDialogs::cannotOpenFileText;
        },
        5000));
    EXPECT_EQ(route->dialogs()->currentToast()->props().type, SnackBarType::error);
    // Comparing the whole list shows that the opener was asked once and with the exported path;
    // the file stays on disk after the refusal.
    EXPECT_EQ(route->opener->opened, QStringList{route->dialog->path});
    EXPECT_TRUE(QFileInfo::exists(route->dialog->path));
}

TEST_F(EventsAndFailuresPageTest, AFailedLoadShowsTheErrorBodyAndToastAndIgnoresLiveRows)
{
    route = std::make_unique<EventsLogRoute>();
    seed();
    // Renamed before start(), so that the very first load fails and there are no earlier rows to
    // fall back on.
    route->query(QStringLiteral("ALTER TABLE events_and_failures RENAME TO events_and_failures_old"));
    ASSERT_TRUE(route->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->body()->showsError(); }, 10000));
    EXPECT_EQ(page()->body()->errorView()->text(), "Erro ao carregar os dados.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->dialogs()->currentToast() != nullptr; }, 5000));
    SnackBarCore *toast = route->dialogs()->currentToast();
    EXPECT_EQ(toast->props().message, "Erro ao carregar os dados.");
    EXPECT_EQ(toast->props().type, SnackBarType::error);

    // A row published meanwhile does not replace the error.
    page()->bloc()->add<UpdateEventsAndFailuresEvent>(
        EventsAndFailuresModel{.id = 99, .createdAt = QDateTime::currentDateTime(), .eventDescription = "Bipe",
                               .alertDescription = "Ativo"});
    QCoreApplication::processEvents();
    EXPECT_TRUE(page()->bloc()->stateIs<ErrorEventsAndFailuresState>());
    EXPECT_TRUE(page()->body()->showsError());

    // The same failure again gives its toast again.
    QPointer<SnackBarCore> first = toast;
    page()->bloc()->add<LoadEventsAndFailuresEvent>(page()->control());
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->dialogs()->currentToast() != first.data(); }, 10000));
    EXPECT_EQ(route->dialogs()->currentToast()->props().message, "Erro ao carregar os dados.");
}

TEST_F(EventsAndFailuresPageTest, LeavingTheRouteDuringALoadTouchesNothing)
{
    // The first visit brings the route up fully; leaving it again lets the second entry start its
    // load while the database is held.
    ASSERT_TRUE(openRoute());
    route->router.navigate(QStringLiteral("/"));
    QCoreApplication::processEvents();

    // The database worker is kept busy until the route is left, so the load
    // waits behind it.
    DatabaseHold hold(route->database());
    ASSERT_TRUE(route->enter());
    QPointer<EventsAndFailuresPage> entered = page();
    // Keeping a share of the state holder lets the test read its state after the page has gone.
    std::shared_ptr<EventsAndFailuresBloc> bloc = entered->bloc();
    ASSERT_TRUE(bloc->stateIs<LoadingEventsAndFailuresState>());
    // The kit's spinning arc stands in for the table meanwhile.
    EXPECT_TRUE(entered->body()->showsLoading());
    EXPECT_TRUE(entered->body()->loadingIndicator()->isVisibleTo(entered->body()));
    // An export and the filter dialog are open too.
    bloc->add<ExportEventsAndFailuresEvent>(ExportType::csv, QList<FilterQuery>{});
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bloc->isClosed());
    // The state must stay as it was when the route was left. Once the hold is released the waiting
    // load can finish, and its late rows must not reach a closed state holder; the 300 ms wait
    // gives them the time to try.
    EXPECT_TRUE(bloc->stateIs<LoadingEventsAndFailuresState>());
    hold.release();
    QTest::qWait(300);
    EXPECT_TRUE(entered.isNull());
    EXPECT_TRUE(bloc->stateIs<LoadingEventsAndFailuresState>());
    bloc->close(); // a second close is harmless
    EXPECT_TRUE(bloc->isClosed());
    // Coming back makes a fresh state holder that loads again.
    ASSERT_TRUE(route->enter());
    // bloc is still held here, so its address cannot have been used again and a different pointer
    // does mean a new object.
    EXPECT_NE(page()->bloc(), bloc);
    EXPECT_TRUE(route->waitForTable());
}

TEST_F(EventsAndFailuresPageTest, LeavingTheRouteClosesTheFilterDialogItOpened)
{
    open();
    EventsAndFailuresFilter *panel = openFilters();
    ASSERT_NE(panel, nullptr);
    // Both pointers are taken while the dialog is open, because leaving the route may delete the
    // panel and its dialog. The check accepts either outcome, deleted or closed.
    QPointer<FilterCore> dialog = panel->core();
    ASSERT_NE(DialogRoute::of(dialog), nullptr);
    QPointer<DialogRoute> dialogRoute = DialogRoute::of(dialog);
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogRoute || dialogRoute->isClosed(); }, 5000));
}

} // namespace

// Entering the page's own route again (its drawer entry, say) builds a new
// page on the module's same state holder while the old page goes: the old
// page must not close what the new one shows, or the new list stays on its
// loader once its rows come after the old page has gone.
TEST_F(EventsAndFailuresPageTest, EnteringTheRouteAgainLeavesTheListWorking)
{
    open();
    const std::shared_ptr<EventsAndFailuresBloc> bloc = page()->bloc();
    // Used only to compare addresses and never dereferenced, since the page behind it is deleted
    // during the test. The wait also allows for a moment without any page.
    const EventsAndFailuresPage *old = page();
    ASSERT_TRUE(route->router.navigate(route->path));
    ASSERT_TRUE(waitUntil([&] { return page() && page() != old && page()->isVisible(); }));
    pumpEvents(std::chrono::milliseconds(200)); // the old page is deleted meanwhile
    ASSERT_EQ(page()->bloc(), bloc) << "the route's module and its state holder stay";
    // Closing the shared state holder along with the old page would drop the rows the new page
    // waits for, so it must still be open, and the table must then appear with all 17 rows.
    EXPECT_FALSE(bloc->isClosed());
    EXPECT_TRUE(route->waitForTable());
    EXPECT_EQ(shown().page.totalItems, 17);
}
