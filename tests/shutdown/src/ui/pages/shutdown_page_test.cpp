/*
 * Tests the shutdown settings page from typed text to what is stored and to what happens at a
 * mains failure. Most tests run the page within the program's router, with a simulated UPS, a log
 * of the computer's shutdown calls and a recorder for toasts. The usual path is to open the page,
 * wait for the first load, fill the form, save, and then switch the simulated mains off and on.
 * One fixture puts the files on a small disk that can be filled up, and the last test runs the
 * page alone on a store that fails on request.
 */
#include "shutdown/src/ui/pages/shutdown_page.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/widgets/settings_card.h"
#include "shutdown/src/interactor/shutdown_bloc.h"
#include "shutdown/src/ui/components/shutdown_form_field.h"
#include "shutdown/src/data/services/load_settings_from_local_storage_impl.h"
#include "shutdown/src/data/services/save_settings_to_local_storage_impl.h"
#include "support/close_dialogs.h"
#include "support/kit_host.h"
#include "support/memory_storage.h"
#include "support/settings_pages_host.h"
#include "support/small_disk.h"
#include "support/wait_until_still.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString route = QStringLiteral("/shutdown/");

class ShutdownPageTest : public SettingsPagesHost
{
protected:
    // A failed wait is reported but does not end the test, and the page may be null, so callers
    // check the result before using it.
    ShutdownPage *open()
    {
        ShutdownPage *page = go<ShutdownPage>(route);
        // The first load has put the stored values (or the defaults) in.
        EXPECT_TRUE(waitUntil([&] {
            return page && page->bloc()->stateIs<Shutdown::SuccessShutdownState>();
        }));
        return page;
    }
    static QString text(ShutdownFormField *field) { return field->field()->text(); }
    // No error and an empty error both read as "", which is how the expected values below write a
    // valid field.
    static QString error(ShutdownFormField *field) { return field->field()->errorText().value_or(QString()); }

    // Fills the form as a user does and presses "Salvar".
    void fill(ShutdownPage *page, bool on, const QString &computer, const QString &ups, const QString &warning)
    {
        // Typed while the fields are open; a closed field keeps its text.
        // The switch once the page stands laid out (a load's toast and form
        // move it meanwhile).
        ASSERT_TRUE(waitUntilStill(page->enableSwitch()->track()));
        // The fields take text while the switch is on, so it is turned on first even when the form
        // is to end switched off; the second click below sets the wanted state.
        if (!page->isEnabled())
            click(page->enableSwitch()->track());
        type(page->computerDelay()->field()->editor(), computer);
        type(page->upsDelay()->field()->editor(), ups);
        type(page->warningDelay()->field()->editor(), warning);
        if (page->isEnabled() != on)
            click(page->enableSwitch()->track());
        // A failed ASSERT leaves this helper and not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(page->isEnabled(), on);
    }

    // The mains failure's dialog stands over the page; a user closes it first.
    void closeFailureDialogs(ShutdownPage *page)
    {
        ASSERT_TRUE(waitUntil([&] { return dialogTitled(QStringLiteral("Falha na rede elétrica!")) != nullptr; }));
        // The close button moves while the dialog comes in, and closing before it stands still
        // could miss it.
        ASSERT_TRUE(waitUntilStill(dialogContent<PopupCore>()->closeButton()));
        EXPECT_TRUE(closeDialogs(DialogHost::of(page)).contains(QStringLiteral("Falha na rede elétrica!")));
    }

    std::shared_ptr<LocalStorage> storage() { return router->rootInjector()->get<LocalStorage>(); }
    std::shared_ptr<ShutdownObserverService> observer()
    {
        return router->rootInjector()->get<ShutdownObserverService>();
    }
    // Gives nullopt for a key that was not stored, so a test can tell "nothing saved" from a saved
    // false or 0.
    template <typename T>
    std::optional<T> stored(const char *key)
    {
        return waitForTask(storage()->get<T>(QString::fromLatin1(key)));
    }
    QStringList records()
    {
        // Reads the event table directly, in the order of the ids, so that a missing, extra or
        // misplaced record changes the list.
        auto database = waitForTask(router->rootInjector()->get<SQLiteService>()->openDatabase());
        const auto rows = waitForTask(database->query(
            QStringLiteral("SELECT alert_description FROM events_and_failures WHERE event_description = "
                           "'Shutdown' ORDER BY id")));
        QStringList texts;
        for (const auto &row : rows)
            texts << row.value("alert_description").toString();
        return texts;
    }
    bool upsGot(const QString &command) { return simulator.waitForCommand(command, 1, 10000); }
    bool recorded(const QString &call, int times = 1)
    {
        // Counts whole entries and accepts more than asked for. Tests that must rule out extra
        // calls compare the full list afterwards.
        return waitUntil([&] { return shutdownLog.calls().count(call) >= times; }, 10s);
    }
};

TEST_F(ShutdownPageTest, WithNothingStoredTheFormShowsTheDefaultsSwitchedOff)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(page->enableSwitch()->props().value);
    EXPECT_EQ(page->enableSwitch()->props().label, "Ativar Shutdown");
    EXPECT_EQ(text(page->computerDelay()), "1");
    EXPECT_EQ(text(page->upsDelay()), "1");
    EXPECT_EQ(text(page->warningDelay()), "30");
    // The defaults are shown although the fields are closed, and saving stays possible while the
    // switch is off.
    for (ShutdownFormField *field : {page->computerDelay(), page->upsDelay(), page->warningDelay()})
        EXPECT_FALSE(field->field()->props().enabled);
    EXPECT_EQ(page->cancelButton()->props().label, "Cancelar Shutdown Ativo");
    EXPECT_FALSE(page->cancelButton()->props().enabled);
    EXPECT_TRUE(page->saveButton()->props().enabled);
    // The switch opens the fields; a disabled field keeps its text.
    click(page->enableSwitch()->track());
    EXPECT_TRUE(page->computerDelay()->field()->props().enabled);
    EXPECT_EQ(page->warningDelay()->field()->props().label, "Segundos");
}

TEST_F(ShutdownPageTest, EachBoundIsCheckedWithItsTextAndAnInvalidFormStoresNothing)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    const QString empty = QStringLiteral("O campo não pode ser vazio");
    // One row of the table: three texts to type and the error expected under each field, with ""
    // for none.
    struct Case {
        QString computer, ups, warning;
        QString computerError, upsError, warningError;
    };
    // The warning may last from 1 second up to 30 times the computer delay: 999 gives 999 * 30 =
    // 29970, so 29971 is one too many, and 0 gives a limit of 0, below the minimum of 1. The UPS
    // delay runs from 1 to 10. With the computer delay left empty, a warning of 30 shows no error
    // of its own.
    const std::vector<Case> cases{
        {"", "1", "30", empty, "", ""},
        {"5", "", "", "", empty, empty},
        {"5", "0", "30", "", "O valor mínimo é 1 minutos", ""},
        {"5", "11", "30", "", "O valor máximo é 10 minutos", ""},
        // A computer delay of 0 leaves no valid warning delay.
        {"0", "1", "0", "", "", "O valor mínimo é 1 segundo"},
        {"0", "1", "1", "", "", "O valor máximo é 0 segundos"},
        {"999", "10", "29971", "", "", "O valor máximo é 29970 segundos"},
    };
    click(page->enableSwitch()->track());
    for (const Case &c : cases) {
        SCOPED_TRACE((c.computer + "/" + c.ups + "/" + c.warning).toStdString());
        fill(page, true, c.computer, c.ups, c.warning);
        // The same toast appears in every round, so the wait is for one more than there were
        // before the click; an older one would satisfy it too early.
        const int before = toasts->messages.count(ShutdownPage::kInvalid);
        click(page->saveButton());
        ASSERT_TRUE(toastSaid(ShutdownPage::kInvalid, before + 1));
        EXPECT_EQ(error(page->computerDelay()), c.computerError);
        EXPECT_EQ(error(page->upsDelay()), c.upsError);
        EXPECT_EQ(error(page->warningDelay()), c.warningError);
    }
    // The page shows defaults without storing them, so after nothing but refused saves the key
    // must still be absent.
    EXPECT_FALSE(stored<bool>("is_shutdown_enabled_key").has_value());
    EXPECT_FALSE(toasts->messages.contains(ShutdownPage::kSaved));

    // The largest computer delay allows 29970 seconds; a field checks itself as it changes.
    type(page->warningDelay()->field()->editor(), QStringLiteral("29970"));
    EXPECT_EQ(error(page->warningDelay()), "");
    // The edit is in the computer field but the error appears under the warning: 998 * 30 = 29940,
    // and the 29970 typed before is now too large. No save is pressed in between.
    type(page->computerDelay()->field()->editor(), QStringLiteral("998"));
    EXPECT_EQ(error(page->warningDelay()), "O valor máximo é 29940 segundos");

    // Anything but digits, or a digit too many, leaves the field as it was.
    QLineEdit *computer = page->computerDelay()->field()->editor();
    // Traced: "12" is taken, "a" and the Arabic digit are refused, "3" makes "123", and "4" is
    // refused as a fourth digit.
    type(computer, QStringLiteral("12"));
    QTest::keyClicks(computer, QStringLiteral("a"));
    // A digit, but not an ASCII one (typed as a key with that text).
    QKeyEvent arabicThree(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x0663)));
    QCoreApplication::sendEvent(computer, &arabicThree);
    QTest::keyClicks(computer, QStringLiteral("34"));
    EXPECT_EQ(text(page->computerDelay()), "123");
    type(page->upsDelay()->field()->editor(), QStringLiteral("1-"));
    EXPECT_EQ(text(page->upsDelay()), "1");
}

TEST_F(ShutdownPageTest, ARefusedKeystrokeOrPasteLeavesTheTextAndTheSelectionAsTheyWere)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    click(page->enableSwitch()->track());
    QLineEdit *computer = page->computerDelay()->field()->editor();
    type(computer, QStringLiteral("123"));
    // "2" selected, as shift and an arrow select it.
    QTest::keyClick(computer, Qt::Key_Home);
    QTest::keyClick(computer, Qt::Key_Right);
    QTest::keyClick(computer, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(computer->selectedText(), "2");
    // Looks at the field's text and the editor's text separately, since a refused edit could leave
    // the two different. The selection is compared by content and by start.
    const auto unchanged = [&] {
        EXPECT_EQ(text(page->computerDelay()), "123");
        EXPECT_EQ(computer->text(), "123");
        EXPECT_EQ(computer->selectedText(), "2");
        EXPECT_EQ(computer->selectionStart(), 1);
    };
    QTest::keyClicks(computer, QStringLiteral("a"));
    unchanged();
    // Putting "45" in place of the selected "2" would make "1453", four digits where three are
    // allowed.
    for (const QString &pasted : {QStringLiteral("x"), QStringLiteral("45")}) { // a letter; a digit too many
        SCOPED_TRACE(pasted.toStdString());
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(computer, Qt::Key_V, Qt::ControlModifier);
        unchanged();
    }
    // Without a selection the cursor stays where it was.
    QTest::keyClick(computer, Qt::Key_Left);
    // The left arrow drops the selection and leaves the cursor at its start, between "1" and "2".
    ASSERT_EQ(computer->cursorPosition(), 1);
    QTest::keyClicks(computer, QStringLiteral("-"));
    EXPECT_EQ(computer->text(), "123");
    EXPECT_EQ(computer->cursorPosition(), 1);
    // An edit the field takes goes where the cursor is.
    QTest::keyClick(computer, Qt::Key_Delete);
    // Delete has removed the "2" behind the cursor, leaving "13" with the cursor at 1; "7" goes in
    // there, giving "173" and a cursor at 2.
    QTest::keyClicks(computer, QStringLiteral("7"));
    EXPECT_EQ(text(page->computerDelay()), "173");
    EXPECT_EQ(computer->cursorPosition(), 2);
}

TEST_F(ShutdownPageTest, ASaveChangesWhatTheCoreDoesAtTheNextMainsFailure)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    fill(page, true, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("45"));
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved));
    EXPECT_EQ(stored<bool>("is_shutdown_enabled_key"), true);
    EXPECT_EQ(stored<int>("awake_time_key"), 2);
    EXPECT_EQ(stored<int>("shutdown_timer"), 3);
    EXPECT_EQ(stored<int>("shutdown_popup"), 45);

    // The checks for S03 and S04 look through all commands received, so the list is emptied before
    // the failure begins.
    simulator.clearReceived();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    // The number after the plus is the computer delay just saved, in minutes.
    ASSERT_TRUE(recorded(QStringLiteral("+2")));
    ASSERT_TRUE(waitUntil([&] { return page->isShutdownUnderWay(); }));
    EXPECT_TRUE(page->cancelButton()->props().enabled);
    // The form is filled in by clicks and keys again below, which needs the dialogs out of the
    // way.
    closeFailureDialogs(page);
    // A save meanwhile is for the next start: the one under way goes on as it began.
    fill(page, true, QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("60"));
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved, 2));
    EXPECT_TRUE(page->isShutdownUnderWay());
    EXPECT_TRUE(observer()->isShutdownActive());
    // After the computer's two minutes the UPS is told to go off in three.
    pass(119s);
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("S03")));
    // 119 + 1 seconds complete the two minutes. The check just before shows that the command does
    // not go out early.
    pass(1s);
    ASSERT_TRUE(upsGot(QStringLiteral("S03")));
    // S04 would carry the UPS delay of the second save, which must not reach the shutdown already
    // running. The log below shows likewise that no "+5" followed the "+2".
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("S04")));
    EXPECT_EQ(shutdownLog.calls(), QStringList{"+2"});

    // The mains return: the computer's shutdown is taken back.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    ASSERT_TRUE(recorded(QStringLiteral("-c")));
    // The page learns of the end through its own state, some time after the call was logged, so
    // this is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return !page->isShutdownUnderWay(); }));
    EXPECT_FALSE(page->cancelButton()->props().enabled);
    // The return's dialogs come over the page one after another: closed once
    // both are up and the last one stands still.
    ASSERT_TRUE(waitUntil([&] {
        return dialogTitled(QStringLiteral("Shutdown interrompido")) &&
               dialogTitled(QStringLiteral("Rede elétrica reestabelecida"));
    }));
    ASSERT_TRUE(waitUntilStill(dialogContent<PopupCore>()->closeButton()));
    closeDialogs(DialogHost::of(page));

    // Switched off, the delays are still checked and stored, and false.
    fill(page, false, QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("30"));
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved, 3));
    EXPECT_EQ(stored<bool>("is_shutdown_enabled_key"), false);
    EXPECT_EQ(stored<int>("awake_time_key"), 4);
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    // Nothing is expected to happen, so there is no condition to wait for; the fixed time gives an
    // unwanted shutdown the chance to appear in the log.
    QTest::qWait(2500);
    EXPECT_EQ(shutdownLog.calls(), QStringList({"+2", "-c"}));
}

TEST_F(ShutdownPageTest, CancellingStopsTheAutomaticShutdownUntilTheMainsReturn)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    fill(page, true, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20"));
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved));
    // An edit not yet saved is lost when a shutdown starts (the form reloads).
    type(page->computerDelay()->field()->editor(), QStringLiteral("7"));

    simulator.clearReceived();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(recorded(QStringLiteral("+1")));
    ASSERT_TRUE(waitUntil([&] { return page->cancelButton()->props().enabled; }));
    // The unsaved "7" has given way to the stored "1".
    EXPECT_EQ(text(page->computerDelay()), "1");
    ASSERT_TRUE(waitUntil([&] { return records() == QStringList{"Shutdown iniciado"}; }));

    closeFailureDialogs(page);
    click(page->cancelButton());
    ASSERT_TRUE(recorded(QStringLiteral("-c")));
    ASSERT_TRUE(waitUntil([&] { return !page->cancelButton()->props().enabled; }));
    // The observer must have dropped the shutdown as well; a disabled button alone would not show
    // that.
    EXPECT_FALSE(observer()->isShutdownActive());

    // Still on battery: no new shutdown, no UPS command, no record of the cancel.
    const int readings = simulator.receivedCommands().count(QStringLiteral("Q1"));
    // Three more Q1 queries after the cancel show that the UPS was still being polled on battery,
    // so a new shutdown had its chance to start.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), readings + 3, 10000));
    // The saved computer delay is one minute, so two minutes go well past the moment at which S01
    // would have been sent.
    pass(2min);
    QCoreApplication::processEvents();
    EXPECT_EQ(shutdownLog.calls(), QStringList({"+1", "-c"}));
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("S01")));
    EXPECT_EQ(records(), QStringList{"Shutdown iniciado"});

    // Once the mains have returned, the next failure starts one again.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    const int more = simulator.receivedCommands().count(QStringLiteral("Q1"));
    // The mains must be seen as returned before they fail again. Without these two queries both
    // changes could fall between two polls and look like one unbroken failure.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), more + 2, 10000));
    // The shutdown was already cancelled by hand, so the return of the mains adds no second "-c".
    EXPECT_EQ(shutdownLog.calls(), QStringList({"+1", "-c"}));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    // The first "+1" is still in the log, so a second one is asked for.
    ASSERT_TRUE(recorded(QStringLiteral("+1"), 2));
    ASSERT_TRUE(waitUntil([&] { return page->cancelButton()->props().enabled; }));
}

TEST_F(ShutdownPageTest, AStoredValueOfAnotherTypeShowsAnErrorAndKeepsTheForm)
{
    // Written without telling the automatic shutdown.
    waitForTask(storage()->set(QStringLiteral("awake_time_key"), QStringLiteral("dez"), false));
    // Goes to the route directly: open() waits for a successful load, which the text stored under
    // a number's key prevents.
    ShutdownPage *page = go<ShutdownPage>(route);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(toastSaid(Shutdown::ShutdownBloc::kLoadError));
    // The failed load must not replace the form by an error view, since saving from the form is
    // the way out.
    EXPECT_TRUE(page->card()->isVisible());
    EXPECT_TRUE(page->saveButton()->isVisible());
    // Saving writes every key anew with its own type, which mends the store.
    fill(page, true, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("60"));
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved));
    EXPECT_EQ(stored<int>("awake_time_key"), 3);
}

// The program's files on a small disk the test fills up.
class ShutdownPageOnSmallDiskTest : public ShutdownPageTest
{
protected:
    void SetUp() override
    {
        // Mounted on the home path before the base set-up runs, so that files created there
        // afterwards land on the small disk.
        disk = std::make_unique<SmallDisk>(home.path());
        // The skip returns from SetUp, so the base set-up does not run in that case.
        if (!disk->isMounted())
            GTEST_SKIP() << disk->failure().toStdString();
        ShutdownPageTest::SetUp();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skip too. The base fixture was not set up then, so it
        // must not be torn down.
        if (!disk->isMounted())
            return;
        // The base goes first and the disk afterwards, so the program's parts are not left with
        // their files unmounted beneath them.
        ShutdownPageTest::TearDown();
        disk.reset();
    }
    std::unique_ptr<SmallDisk> disk;
};

TEST_F(ShutdownPageOnSmallDiskTest, ASaveTheDiskRefusesShowsOnlyTheFailure)
{
    ShutdownPage *page = open();
    ASSERT_NE(page, nullptr);
    fill(page, true, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("45"));
    // The form is filled in while there is room, so the save is the step that meets the full disk.
    disk->fill();
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(Shutdown::SaveSettingsToLocalStorageImpl::kSaveError));
    // Lists the titles of the open dialogs for the message of the assertion below, to show what
    // was up if the expected one did not come.
    const auto titles = [&] {
        QStringList open;
        for (DialogRoute *route : DialogHost::of(page)->routes())
            if (auto *popup = qobject_cast<PopupCore *>(route->content()))
                open << popup->titleLabel()->text();
        return open.join(QStringLiteral(", ")).toStdString();
    };
    ASSERT_TRUE(waitUntil([&] { return dialogTitled(QStringLiteral("Configurações não salvas")) != nullptr; }))
        << titles();
    // Half a second for a success toast to turn up wrongly; its absence could not be waited for
    // otherwise.
    pumpEvents(500ms);
    EXPECT_FALSE(toasts->messages.contains(ShutdownPage::kSaved));
    // The form keeps the choice, and saves it once there is room again.
    EXPECT_EQ(text(page->computerDelay()), "2");
    ASSERT_TRUE(waitUntilStill(dialogContent<PopupCore>()->closeButton()));
    closeDialogs(DialogHost::of(page));
    // The save button is clicked next, so no dialog may still stand over it.
    ASSERT_TRUE(dialogsGone());
    disk->empty();
    click(page->saveButton());
    ASSERT_TRUE(toastSaid(ShutdownPage::kSaved));
    // Still the one from the first try: the second save reported no failure.
    EXPECT_EQ(toasts->messages.count(Shutdown::SaveSettingsToLocalStorageImpl::kSaveError), 1);
    // Reads the file itself and not the store, which could answer from memory with a value that
    // was not written.
    QFile file(home.filePath(QStringLiteral("vantelo/preferences.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"awake_time_key\": 2"));
}

// A store whose writes fail while asked to.
class FailingWrites : public MemoryStorage
{
public:
    QCoro::Task<void> set(QString key, QVariant value, bool notify = true) override
    {
        // Thrown inside a coroutine, the exception is kept in the task and reaches the code that
        // awaits it. The base store is not touched, so the old value stays.
        if (failing)
            throw std::runtime_error("disk full");
        co_await MemoryStorage::set(std::move(key), std::move(value), notify);
    }
    bool failing = false;
};

// Runs without router, UPS or database: the page gets a bloc built here, and the test keeps the
// store to make its writes fail and work again.
TEST(ShutdownPageAloneTest, AFailedSaveKeepsTheFormAndSaysSo)
{
    auto storage = std::make_shared<FailingWrites>();
    auto bloc = std::make_shared<Shutdown::ShutdownBloc>(
        std::make_shared<Shutdown::LoadSettingsFromLocalStorageImpl>(storage),
        std::make_shared<Shutdown::SaveSettingsToLocalStorageImpl>(storage), nullptr);
    KitHost host;
    ToastRecorder toasts(host.window());
    auto *page = host.add(new ShutdownPage(bloc));
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<Shutdown::SuccessShutdownState>(); }));
    // Switched on first, because the fields do not take text while they are closed.
    click(page->enableSwitch()->track());
    typeText(page->computerDelay()->field()->editor(), QStringLiteral("6"));
    typeText(page->warningDelay()->field()->editor(), QStringLiteral("90"));
    // Set after the first load and just before the save, so the write is what fails.
    storage->failing = true;
    click(page->saveButton());
    ASSERT_TRUE(waitUntil([&] {
        return toasts.messages.contains(Shutdown::SaveSettingsToLocalStorageImpl::kSaveError);
    }));
    EXPECT_FALSE(toasts.messages.contains(ShutdownPage::kSaved));
    EXPECT_TRUE(page->isEnabled());
    // The typed values must survive the failure, as the second save below sends them without any
    // retyping.
    EXPECT_EQ(page->computerDelay()->field()->text(), "6");
    EXPECT_EQ(page->warningDelay()->field()->text(), "90");
    EXPECT_TRUE(page->saveButton()->isVisible());

    // The same form saves once the store works again.
    storage->failing = false;
    click(page->saveButton());
    ASSERT_TRUE(waitUntil([&] { return toasts.messages.contains(ShutdownPage::kSaved); }));
    // Checked in the store as well, since the toast alone would not prove that the typed 6 was
    // written.
    EXPECT_EQ(storage->value(QStringLiteral("awake_time_key")).toInt(), 6);
}

} // namespace
