/*
 * Drives the battery test history page through its real route, with a database holding twelve
 * seeded rows, and compares what the table shows with what is stored. The fixture opens the route,
 * filters, asks for deletion and waits for toasts; the tests then look at three places that can
 * disagree: the page's state, the table's widgets and the rows in autonomy_tests. Work runs
 * asynchronously, so each step waits for its result before the next check. Rows are named by seed
 * index, 0 for the oldest and 11 for the newest.
 */
#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/widgets/icon_button.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "autonomy_test/src/ui/components/autonomy_test_filter.h"
#include "autonomy_test/src/ui/pages/autonomy_test_page.h"
#include "support/close_dialogs.h"
#include "support/export_file_readers.h"
#include "support/list_page_test.h"
#include "support/pointer_controls.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {

// These texts are both the stored test_performed values and the values the filter's select is
// asked for, so the seeds and the filter cases have to use the same constants.
const QString quick = QStringLiteral("Teste bateria (10s)");
const QString low = QStringLiteral("Teste bateria (autonomia baixa)");

struct Seed {
    QString test;
    QString duration;
};

// Oldest first, one an hour from 10/02/2026 08:00.
const QList<Seed> &seeds()
{
    static const QList<Seed> rows = [] {
        const QList<Seed> kinds{{quick, "00:00:10"},
                                {QStringLiteral("Teste bateria (5m)"), "00:05:00"},
                                {low, "00:41:17"},
                                {QStringLiteral("Teste bateria (15m)"), "00:15:00"}};
        QList<Seed> all;
        // The four kinds repeat three times, so the kind of row i follows from i % 4: quick at 0,
        // 4 and 8, low at 2, 6 and 10, and the tests in minutes at the odd indexes.
        for (int i = 0; i < 12; ++i)
            all << kinds[i % 4];
        return all;
    }();
    return rows;
}

QString createdAtOf(int i)
{
    // Row 11 gets 08:00 plus eleven hours, 2026-02-10 19:00:00. Times one hour apart leave no
    // ties, so sorting by date gives one fixed order.
    return QDateTime(QDate(2026, 2, 10), QTime(8, 0)).addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class AutonomyTestPageTest : public ListPageTest<AutonomyTestPage, SuccessAutonomyTestState>
{
protected:
    void open() { ASSERT_TRUE(openRoute(QStringLiteral("/autonomy_test/"), QStringLiteral("testes.csv"))); }

    void seed() override
    {
        auto db = route->database();
        QCoro::Task<bool> seeding = db->transaction([](SqlExecutor &executor) {
            for (int i = 0; i < seeds().size(); ++i) {
                executor.insert(QStringLiteral("INSERT INTO autonomy_tests (test_performed, duration, created_at) "
                                               "VALUES (?, ?, ?)"),
                                {seeds()[i].test, seeds()[i].duration, createdAtOf(i)});
            }
            return true;
        });
        // The task is moved into the wait because a QCoro task cannot be copied. No test can rely
        // on the seed indexes unless this transaction has finished.
        ASSERT_TRUE(waitForTask(std::move(seeding)));
    }

    void waitForReload(const std::function<bool(const SuccessAutonomyTestState &)> &done)
    {
        ASSERT_TRUE(route->waitFor(done)) << "shown: " << shown().page.totalItems << " rows";
    }
    int storedCount()
    {
        // Counts straight in the database, past the page and its state, so a test can tell rows
        // that are gone from rows that are merely not shown.
        return route->query(QStringLiteral("SELECT COUNT(*) AS n FROM autonomy_tests")).value(0).value("n").toInt();
    }

    void filterByTest(const QString &value, int expectedTotal)
    {
        AutonomyTestFilter *panel = openFilters();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(chooseValueInSelect(panel->testFilter(), value));
        click(panel->core()->filterButton());
        // The state has to carry a filter as well, so that an unfiltered list which happens to
        // have the expected total does not end the wait.
        waitForReload([&](const auto &s) { return s.page.totalItems == expectedTotal && !s.filters.isEmpty(); });
    }

    // "Apagar testes": the confirmation it opens.
    PopupCore *askToDelete()
    {
        click(table()->header()->cleanTestsButton());
        // The dialog opens some time after the click. On a timeout the caller gets a null pointer
        // and has to assert on it before pressing a button.
        if (!QTest::qWaitFor([&] { return page()->deleteDialog() != nullptr; }, 5000))
            return nullptr;
        return page()->deleteDialog();
    }

    // Waits for a toast other than `previous` and gives its message.
    QString nextToast(SnackBarCore *previous)
    {
        // Toasts are told apart by pointer, since two in a row may carry the same message. Passing
        // null accepts the first toast that appears; a timeout gives an empty string, which fails
        // the caller's comparison.
        if (!QTest::qWaitFor(
                [&] {
                    SnackBarCore *toast = route->dialogs()->currentToast();
                    return toast && toast != previous;
                },
                5000))
            return {};
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and so do not
        // compile in a function that returns a string.
        EXPECT_EQ(route->dialogs()->currentToast()->props().type, SnackBarType::error);
        return route->dialogs()->currentToast()->props().message;
    }
};

TEST_F(AutonomyTestPageTest, FirstDisplayIsTheNewestTenWithTheDeleteButton)
{
    open();
    EXPECT_EQ(shown().page.totalItems, 12);
    EXPECT_EQ(shown().page.totalPages, 2);
    // Ten rows a page, newest first: seeds 11 to 2 fill page 1, and seeds 1 and 0 are left for
    // page 2.
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    const QStringList headers = columnHeaders(table());
    EXPECT_EQ(headers,
              (QStringList{"Data & Hora:created_at", "Tempo de Autonomia:duration", "Teste Realizado:test_performed"}));
    // Seed 11 is at 19:00 and of kind 11 % 4 = 3, the fifteen-minute test. The table shows its
    // date day first and without the seconds.
    const TableRow &top = table()->props().rows.first();
    EXPECT_EQ((QStringList{cellOf(top, "created_at").value, cellOf(top, "duration").value,
                           cellOf(top, "test_performed").value}),
              (QStringList{"10/02/2026 19:00", "00:15:00", "Teste bateria (15m)"}));
    EXPECT_EQ(table()->footer()->rangeLabel()->text(), "1 a 10 de 12");
    EXPECT_TRUE(table()->props().showCleanTests);
    EXPECT_TRUE(table()->header()->cleanTestsButton()->isVisibleTo(table()));
    EXPECT_FALSE(table()->props().showSettings || table()->props().showNewTask || table()->props().selectable);
}

TEST_F(AutonomyTestPageTest, TheMinutesTestIsEveryTestButTheTenSecondAndLowBatteryOnes)
{
    open();
    // Each case gives the select's value, the seeds it must leave, newest first, and the chip's
    // text. "minutes" is no stored text: it stands for the five- and fifteen-minute tests
    // together, hence the odd seeds.
    const struct {
        QString value;
        QList<int> seeds;
        QString chip;
    } cases[] = {
        {"minutes", {11, 9, 7, 5, 3, 1}, "Teste: Teste bateria (minutos)"},
        {quick, {8, 4, 0}, "Teste: Teste bateria (10s)"},
        {low, {10, 6, 2}, "Teste: Teste bateria (autonomia baixa)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        filterByTest(c.value, int(c.seeds.size()));
        EXPECT_EQ(shownSeeds(shown()), c.seeds);
        EXPECT_EQ(chipTexts(table()), QStringList{c.chip});
    }
    // One entry after three choices: choosing another test replaces the earlier filter instead of
    // adding to it. A named test is matched by equality on its stored text.
    EXPECT_EQ(page()->control().filters(),
              (QList<FilterQuery>{{"test_performed", SqlOperator::equal, low}}));
    // The chip takes the filter away.
    click(table()->header()->filterChips()->chips().first()->closeMark());
    waitForReload([](const auto &s) { return s.page.totalItems == 12; });
    EXPECT_TRUE(shown().filters.isEmpty());
}

TEST_F(AutonomyTestPageTest, CancelKeepsEveryTestAndDeleteEmptiesTheTableKeepingItsFilter)
{
    open();
    // Page 2 under a filter.
    filterByTest(QStringLiteral("minutes"), 6);
    ASSERT_TRUE(chooseRowsPerPage(table(), 25));
    waitForReload([](const auto &s) { return s.page.items.size() == 6; });

    PopupCore *dialog = askToDelete();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), AutonomyTestPage::deleteTitle);
    EXPECT_EQ(dialog->primaryButton()->props().label, "Apagar");
    EXPECT_EQ(dialog->secondaryButton()->props().label, "Cancelar");
    click(dialog->secondaryButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->deleteDialog() == nullptr; }, 5000));
    // Gives a deletion wrongly started by the cancel button time to reach the database; without
    // the pause the count could still be 12 only because it was read too early.
    QTest::qWait(100);
    EXPECT_EQ(storedCount(), 12);
    // The confirmation stood over the table and left it as it was.
    EXPECT_TRUE(page()->bloc()->stateIs<PreventivePopupState>());
    EXPECT_TRUE(page()->body()->showsTable());
    EXPECT_EQ(table()->props().rows.size(), 6);

    dialog = askToDelete();
    ASSERT_NE(dialog, nullptr);
    click(dialog->primaryButton());
    waitForReload([](const auto &s) { return s.page.totalItems == 0; });
    EXPECT_EQ(storedCount(), 0);
    // The deletion covers the whole table and not just the six filtered rows: the count of stored
    // rows is 0 although the filter on minutes was still set.
    EXPECT_TRUE(table()->props().rows.isEmpty());
    EXPECT_TRUE(table()->emptyTable()->isVisible());
    EXPECT_EQ(table()->props().page, 1);
    // The filter the control still applies keeps its chip.
    EXPECT_EQ(chipTexts(table()), (QStringList{"Teste: Teste bateria (minutos)"}));
    EXPECT_EQ(page()->control().filters().size(), 1);

    // Each later deletion says so, with a toast each time, and leaves the table.
    SnackBarCore *previous = route->dialogs()->currentToast();
    // The table is already empty from the first deletion, so attempts 2 and 3 both meet the
    // message about an empty database.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        dialog = askToDelete();
        ASSERT_NE(dialog, nullptr);
        click(dialog->primaryButton());
        EXPECT_EQ(nextToast(previous), "O banco já está vazio.");
        // Remembers this toast for the next round. Otherwise nextToast would accept the one still
        // on screen, whose message is the same, and a missing new toast would go unnoticed.
        previous = route->dialogs()->currentToast();
        EXPECT_TRUE(page()->body()->showsTable());
        EXPECT_EQ(chipTexts(table()), (QStringList{"Teste: Teste bateria (minutos)"}));
    }
}

TEST_F(AutonomyTestPageTest, AFailedDeleteShowsItsToastAndKeepsTheTable)
{
    open();
    // The table goes under the list's feet.
    route->query(QStringLiteral("ALTER TABLE autonomy_tests RENAME TO autonomy_tests_old"));
    PopupCore *dialog = askToDelete();
    ASSERT_NE(dialog, nullptr);
    click(dialog->primaryButton());
    // The renamed table makes the SQL statement fail. The rows and totals checked next are those
    // of the first load, 10 shown of 12, since nothing was reloaded.
    EXPECT_EQ(nextToast(nullptr), "Erro ao apagar os testes, por favor tente novamente.");
    EXPECT_TRUE(page()->body()->showsTable());
    EXPECT_EQ(table()->props().rows.size(), 10);
    EXPECT_EQ(table()->props().totalItems, 12);

    // A failed load shows its message in place of the table and as a toast.
    SnackBarCore *previous = route->dialogs()->currentToast();
    // The table is still renamed, so asking for page 2 fails in the database too. Unlike the
    // failed deletion, a failed load replaces the table.
    clickPaging(table(), PageStep::next);
    EXPECT_EQ(nextToast(previous), "Erro ao carregar os dados.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->body()->showsError(); }, 5000));
    EXPECT_EQ(page()->body()->errorView()->text(), "Erro ao carregar os dados.");
}

TEST_F(AutonomyTestPageTest, ATestRunWhileTheListIsOpenShowsAtTheNextLoad)
{
    open();
    auto injector = route->router.rootInjector();
    auto status = injector->get<GetStatusService>();
    // Waits until the UPS has been read at least once before the test event is run, with room for
    // the link to the simulator to come up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->lastStatus().has_value(); }, 20000));
    clickPaging(table(), PageStep::next);
    waitForReload([](const auto &s) { return s.page.page == 2; });

    auto mediator = injector->get<EventMediator>();
    // Runs the whole chain: the event sends the command to the simulator, the ten-second test
    // passes, and its result is stored as the thirteenth row, hence the long limit on the wait for
    // the count.
    waitForTask(mediator->executeEvent(*injector->get<QuickTestEvent>()));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("T")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCount() == 13; }, 30000));
    // Leaves time for an unwanted reload to show itself. Page 2 loaded again with thirteen rows
    // would hold seeds 2, 1 and 0 instead of 1 and 0.
    QTest::qWait(200);
    // Page 2 stays as loaded.
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{1, 0}));
    EXPECT_EQ(shown().page.totalItems, 12);

    // The test's result stands over the page: its close mark first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->dialogs()->top() != nullptr; }, 5000));
    EXPECT_EQ(closeDialogs(route->dialogs()), QStringList{"Evento concluído!"});
    clickPaging(table(), PageStep::previous);
    waitForReload([](const auto &s) { return s.page.page == 1; });
    // Going back to page 1 loads again and so picks up the new row: thirteen rows at ten a page
    // still make two pages.
    EXPECT_EQ(shown().page.totalItems, 13);
    EXPECT_EQ(cellOf(table()->props().rows.first(), "test_performed").value, quick);
    EXPECT_EQ(cellOf(table()->props().rows.first(), "duration").value, "00:00:10");
    EXPECT_EQ(shown().page.totalPages, 2);
}

TEST_F(AutonomyTestPageTest, AStoredResultComesOnTopOfPageOneOnlyWithoutFilters)
{
    open();
    auto tests = route->router.rootInjector()->get<AutonomyTestsHandlerService>();
    waitForTask(tests->save(low, QStringLiteral("00:38:02")));
    // No reload is asked for here: saving through the service is enough to bring the row onto an
    // unfiltered page 1.
    waitForReload([](const auto &s) { return s.page.totalItems == 13; });
    EXPECT_EQ(shownSeeds(shown()).first(), 12); // the stored row, with its id
    EXPECT_EQ(cellOf(table()->props().rows.first(), "duration").value, "00:38:02");
    // The page keeps its size of ten, so with the new row on top the oldest one shown has to drop
    // off.
    EXPECT_EQ(table()->props().rows.size(), 10);
    EXPECT_EQ(shown().page.totalPages, 2);

    filterByTest(quick, 3);
    // The saved row would match the filter, yet the list stays at three: with a filter set, a
    // stored result waits for the next load.
    waitForTask(tests->save(quick, QStringLiteral("00:00:10")));
    QTest::qWait(200);
    EXPECT_EQ(shown().page.totalItems, 3);
    EXPECT_EQ(shownSeeds(shown()), (QList<int>{8, 4, 0}));
}

TEST_F(AutonomyTestPageTest, CsvExportUsesTheExportHeadersAndTheFilter)
{
    open();
    filterByTest(quick, 3);
    ASSERT_TRUE(exportAs(table(), ExportType::csv));
    // The file may exist before it is fully written, so its appearance is not enough: the end of
    // the export is awaited too before the file is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(route->dialog->path); }, 10000));
    ASSERT_TRUE(route->waitForExportEnd());
    // These three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding of the accented text.
    EXPECT_TRUE(exportfiles::readBytes(route->dialog->path).startsWith("\xEF\xBB\xBF"));
    // Only seeds 8, 4 and 0 are exported, at 16:00, 12:00 and 08:00. The export keeps the seconds
    // and has its own header texts, which differ from the table's in their capitals.
    EXPECT_EQ(exportfiles::parseCsv(route->dialog->path),
              (QList<QStringList>{{"Data & Hora", "Tempo de autonomia", "Teste realizado"},
                                  {"10/02/2026 16:00:00", "00:00:10", quick},
                                  {"10/02/2026 12:00:00", "00:00:10", quick},
                                  {"10/02/2026 08:00:00", "00:00:10", quick}}));
}

TEST_F(AutonomyTestPageTest, LeavingTheRouteDuringADeletionTouchesNothingAndClosesItsDialog)
{
    open();
    PopupCore *dialog = askToDelete();
    ASSERT_NE(dialog, nullptr);
    // A QPointer turns null when its object is deleted, so the wait below can accept either
    // outcome, a dialog closed or already destroyed.
    QPointer<DialogRoute> confirmation = DialogRoute::of(dialog);
    ASSERT_NE(confirmation, nullptr);
    // Leaving closes the confirmation the page opened.
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !confirmation || confirmation->isClosed(); }, 5000));

    ASSERT_TRUE(route->enter());
    ASSERT_TRUE(route->waitForTable());
    // The shared pointer keeps the bloc alive after its page is gone, so its last state can still
    // be read at the end of the test.
    std::shared_ptr<AutonomyTestBloc> bloc = page()->bloc();
    QPointer<AutonomyTestPage> entered = page();
    // The database worker is held while the deletion and a load wait.
    DatabaseHold hold(route->database());
    bloc->add<DeleteTestsEvent>();
    bloc->add<LoadAutonomyTestEvent>(entered->control());
    ASSERT_TRUE(route->router.navigate(QStringLiteral("/")));
    QCoreApplication::processEvents();
    // The route is left while both jobs still wait for the database, so the bloc is closed before
    // either can report back. Releasing the hold only afterwards fixes that order.
    EXPECT_TRUE(bloc->isClosed());
    hold.release();
    // Leaving does not call the deletion back: it still empties the table once the worker runs
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCount() == 0; }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(entered.isNull());
    // The results that came after the close changed nothing: the state is still the one set when
    // the load began.
    EXPECT_TRUE(bloc->stateIs<LoadingAutonomyTestState>());
    bloc->close();
}

} // namespace
