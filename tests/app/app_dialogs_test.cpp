/*
 * Checks which dialogs AppDialogs opens, in what order and with what texts, when events, errors,
 * export states, tutorial requests and Oberix link failures reach the AppBloc. Those tests put a
 * page in a ShellHost, build a bloc and an AppDialogs over it, feed a source such as the notifier,
 * let Qt's event loop run, and then read the routes of the page's DialogHost. Delivery needs the
 * loop, so a check made straight after sending would be too early. AppDialogs asks a callback for
 * the page; while that gives null, states are held until flush(). The battery change dialog and
 * its date field are tested directly, without AppDialogs.
 */
#include "app/app_dialogs.h"
#include "app/root/ongoing_run_watcher.h"
#include "support/event_engine_fixture.h"

#include "app/app_bloc/app_bloc.h"
#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/event_execution_exception.h"
#include "app/core/data/errors/notification_channel_error.h"
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/services/run_event/system_shutdown_command.h"
#include "platform/errors/state_error.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/oberix_popup/oberix_popup_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/exporting_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/root/battery_change_dialog_widget.h"
#include "app/root/calendar_overlay_widget.h"
#include "app/utils/file_opener.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "root/shell_host.h"
#include "support/fake_export_data_service.h"
#include "support/fake_oberix_server.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Keeps each path it is asked to open and reports success, so the export test can tell which file
// was requested without starting a program.
struct RecordingOpener : FileOpener
{
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Member order matters here: the bloc is built from the notifier and the export fake, and the page
// from the host. The dialogs come last, so they are destroyed first, while the bloc, the navigator
// and the page they were given still exist.
struct DialogsTest : ::testing::Test
{
    ShellHost host;
    RecordingNavigator navigator;
    std::shared_ptr<AppNotifier> notifier = std::make_shared<AppNotifier>();
    std::shared_ptr<FakeExportDataService> exports = std::make_shared<FakeExportDataService>();
    std::shared_ptr<AppBloc> bloc = std::make_shared<AppBloc>(nullptr, notifier, exports, nullptr);
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QWidget *page = host.put(new QWidget);
    // The page callback reads this flag on each call, so a test can take the page away and bring
    // it back without building a new AppDialogs.
    bool pageStands = true;
    std::unique_ptr<AppDialogs> dialogs;

    DialogsTest()
    {
        AppDialogs::Services services;
        services.fileOpener = opener;
        dialogs = std::make_unique<AppDialogs>(
            bloc, navigator, [this]() -> QWidget * { return pageStands ? page : nullptr; }, services);
    }
    DialogHost *dialogHost() const { return DialogHost::of(page); }
    // Skips routes that are already closed, because the host may still list one whose closing is
    // under way. The host's order is kept, which lets the tests take last() as the topmost dialog
    // and use indexes for the order of opening.
    QList<DialogRoute *> openRoutes() const
    {
        QList<DialogRoute *> open;
        for (DialogRoute *route : dialogHost()->routes()) {
            if (!route->isClosed())
                open << route;
        }
        return open;
    }
    // Gives null both when no dialog is open and when the topmost one holds another type of
    // widget. Waiting for a non-null result therefore waits for the right type too, and a test
    // must do so before it dereferences the pointer.
    template <typename W>
    W *top() const
    {
        const auto open = openRoutes();
        return open.isEmpty() ? nullptr : qobject_cast<W *>(open.last()->content());
    }
    // Sends an event and runs the loop, so most of its effects are in place on return. Errors go
    // through notifier->addError() without this step, and their callers have to wait for
    // themselves.
    void notify(EventType type, std::optional<QString> value = std::nullopt)
    {
        (void)notifier->send(Event{type, std::move(value)});
        settle();
    }
    // Handling one event can queue further ones, hence several passes. The number is fixed and no
    // time is spent waiting, so anything that may take longer is awaited with qWaitFor instead.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

// Dialogs stay open from one case to the next, so each check compares with the count taken just
// before it. That works because the shown cases are of different kinds: an event of a kind already
// open would replace its dialog and leave the count as it was.
TEST_F(DialogsTest, EventDialogsFollowTheKind)
{
    struct Case
    {
        EventType type;
        bool shown;
        QString title;
        PopupStatus status;
        QString primary;
        bool secondary;
    };
    const Case cases[] = {
        {EventType::quickTestSuccess, true, QStringLiteral("Evento concluído!"), PopupStatus::success, "Ok", false},
        {EventType::shutdownInitiated, true, QStringLiteral("Shutdown iniciado"), PopupStatus::error, "Ok", false},
        {EventType::gridFailure, true, QStringLiteral("Falha na rede elétrica!"), PopupStatus::error, "Ok", false},
        {EventType::unknownTestResult, true, QStringLiteral("Um evento não foi registrado adequadamente!"),
         PopupStatus::error, "Ver na Listagem", true},
        {EventType::beepActivated, false, {}, {}, {}, false},
        {EventType::beepDeactivated, false, {}, {}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(EventType(c.type).name().toStdString());
        const int before = openRoutes().size();
        notify(c.type);
        // For a kind that shows nothing the condition is true at once and nothing is awaited. The
        // absence of a dialog is checked below, after one more settle().
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.shown || openRoutes().size() == before + 1; }, 5000));
        if (!c.shown) {
            settle();
            EXPECT_EQ(openRoutes().size(), before);
            continue;
        }
        auto *popup = top<PopupCore>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), c.title);
        EXPECT_EQ(popup->primaryButton()->props().label, c.primary);
        EXPECT_EQ(popup->secondaryButton() != nullptr, c.secondary);
        EXPECT_TRUE(openRoutes().last()->options().barrierDismissible);
        // Compares the button status derived from the expected popup status with the one on the
        // button. Two popup statuses that map to the same button status would not be told apart
        // here.
        EXPECT_EQ(PopupCore::buttonStatusFor(c.status), popup->primaryButton()->props().status);
    }
}

TEST_F(DialogsTest, VerNaListagemOpensTheListAndClosesItsDialog)
{
    notify(EventType::unknownTestResult, QStringLiteral("Teste bateria (10s)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<PopupCore>() != nullptr; }, 5000));
    // Runs the callback stored in the button's props instead of simulating a click. It has two
    // effects to check: the navigation to the list, and the closing of the dialog it belongs to.
    top<PopupCore>()->primaryButton()->props().onPressed();
    settle();
    EXPECT_EQ(navigator.navigations, QStringList{"/events_and_failures/"});
    EXPECT_TRUE(openRoutes().isEmpty());
}

// The three errors are queued before the loop runs again and differ in their texts, so none
// replaces another. The indexes below rely on dialogs opening in the order the errors were added.
TEST_F(DialogsTest, ErrorsOpenTheDialogOfTheirKind)
{
    notifier->addError(std::make_exception_ptr(EmailAuthenticationError()));
    notifier->addError(std::make_exception_ptr(OberixException(QStringLiteral("Conexão perdida"), QStringLiteral("m"))));
    notifier->addError(std::make_exception_ptr(std::runtime_error("disco cheio")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openRoutes().size() == 3; }, 5000));
    const auto routes = openRoutes();
    EXPECT_NE(qobject_cast<EmailErrorPopupCore *>(routes[0]->content()), nullptr);
    auto *oberix = qobject_cast<OberixPopupCore *>(routes[1]->content());
    ASSERT_NE(oberix, nullptr);
    // The Oberix dialog wraps an inner popup that carries the title, so both levels are checked
    // for null before the text is read.
    ASSERT_NE(oberix->popup(), nullptr);
    EXPECT_EQ(oberix->popup()->titleLabel()->text(), "Conexão perdida");
    auto *other = qobject_cast<PopupCore *>(routes[2]->content());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->titleLabel()->text(), "Erro!");
    // More than one label means there is a message beside the title. The loop then looks for the
    // generic sentence, since the exception's own text, \"disco cheio\", is not what the user
    // gets.
    EXPECT_TRUE(other->findChildren<QLabel *>().size() > 1);
    bool hasText = false;
    for (QLabel *label : other->findChildren<QLabel *>())
        hasText = hasText || label->text() == "Algo deu errado, por favor, tente novamente.";
    EXPECT_TRUE(hasText);
}

TEST_F(DialogsTest, ErrorDialogsShowTheirFamilysPortugueseTextsOnly)
{
    struct Case {
        const char *name;
        std::exception_ptr error;
        QString title;
        QString message;
    };
    // The last two cases are different exceptions with the same title and message, so the second
    // takes the place of the first. A wait for a higher dialog count would time out there.
    const std::vector<Case> cases = {
        {"computer shutdown", std::make_exception_ptr(ShutdownCommandError("shutdown: command not found on PATH")),
         "Falha ao desligar o computador!", "O comando de desligamento do computador não pôde ser executado."},
        {"UPS link", std::make_exception_ptr(UPSNotConnectedError()), "Falha na comunicação com o UPS!",
         "O comando não chegou ao UPS. Verifique a conexão USB com o UPS e tente novamente."},
        {"action", std::make_exception_ptr(EventExecutionException("Falha ao cancelar o evento!", "O evento X não pôde ser cancelado.")),
         "Falha ao cancelar o evento!", "O evento X não pôde ser cancelado."},
        {"channel", std::make_exception_ptr(NotificationChannelError(NotificationType::telegram)),
         "Falha no envio pelo Telegram!",
         "Não foi possível enviar a notificação pelo Telegram. Verifique os bots cadastrados e tente novamente."},
        {"internal", std::make_exception_ptr(StateError(QStringLiteral("No Oberix trigger code stored"))), "Erro!",
         "Algo deu errado, por favor, tente novamente."},
        {"malformed", std::make_exception_ptr(std::invalid_argument("Malformed bot record")), "Erro!",
         "Algo deu errado, por favor, tente novamente."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Equal texts keep one dialog: the newest replaces the older.
        const QPointer<DialogRoute> before = openRoutes().isEmpty() ? nullptr : openRoutes().last();
        notifier->addError(c.error);
        // Waits for another route on top, not for a count. The earlier route is held in a
        // QPointer, which turns null when the route is deleted, so a new route allocated at the
        // same address cannot be mistaken for the old one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !openRoutes().isEmpty() && openRoutes().last() != before; }, 5000));
        auto *popup = qobject_cast<PopupCore *>(openRoutes().last()->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), c.title);
        QStringList texts;
        for (QLabel *label : popup->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(c.message)) << texts.join(" | ").toStdString();
        // Several of these fragments come from the texts the errors above are built with, such as
        // \"command not found on PATH\". Such details must not reach any label of the dialog, the
        // title included.
        for (const char *english : {"shutdown:", "PATH", "Oberix trigger", "Malformed", "UPS is not connected"})
            EXPECT_FALSE(texts.join(' ').contains(QString::fromLatin1(english))) << english;
    }
}

TEST_F(DialogsTest, EachKindKeepsOneOpenDialogTheNewest)
{
    // QPointers turn null when their route is deleted, so the list can be counted at the end
    // without touching freed memory.
    QList<QPointer<DialogRoute>> replaced;
    // Thirty rounds raise 90 states. Without replacement 90 dialogs would be standing at the end;
    // with it there are two, one for the mains and one for the error.
    for (int flap = 0; flap < 30; ++flap) {
        notify(EventType::gridFailure);
        notify(EventType::gridReestablished);
        notifier->addError(std::make_exception_ptr(std::runtime_error("disco cheio")));
        settle();
        for (DialogRoute *route : openRoutes())
            replaced << route;
    }
    // The errors' English details are not shown: both read as the generic
    // error, one dialog of it, the newest replacing the older.
    QPointer<DialogRoute> olderError;
    for (DialogRoute *route : openRoutes()) {
        if (qobject_cast<PopupCore *>(route->content())->titleLabel()->text() == QStringLiteral("Erro!"))
            olderError = route;
    }
    // The next error must have something to replace, so the test stops here if the rounds left no
    // error dialog.
    ASSERT_TRUE(olderError);
    notify(EventType::temperature, QStringLiteral("80"));
    notifier->addError(std::make_exception_ptr(std::runtime_error("outro erro")));
    // The count alone would not do: the mains, temperature and old error dialogs already make
    // three before the new error is handled. The old error dialog must also be closed or deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (!olderError || olderError->isClosed()) && openRoutes().size() == 3; }, 5000));
    // One dialog per event kind and per error text, each the latest of its
    // kind; the mains' failure and return are one kind, the latest standing.
    QStringList titles;
    for (DialogRoute *route : openRoutes())
        titles << qobject_cast<PopupCore *>(route->content())->titleLabel()->text();
    EXPECT_EQ(titles.count(EventType(EventType::gridFailure).title()), 0);
    EXPECT_EQ(titles.count(EventType(EventType::gridReestablished).title()), 1);
    EXPECT_EQ(titles.count(QStringLiteral("Erro!")), 1);
    // The replacement opens on top, above the temperature dialog, and does not take over the lower
    // place of the dialog it replaced.
    EXPECT_EQ(top<PopupCore>()->titleLabel()->text(), QStringLiteral("Erro!"));
    // The replaced dialogs are gone, widgets and all.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The list includes the dialogs of the last round, and the one for the mains' return still
    // stands, so the count does not drop to zero. The limit of two is far below the number of
    // entries gathered over thirty rounds.
    int alive = 0;
    for (const auto &route : replaced)
        alive += route ? 1 : 0;
    EXPECT_LE(alive, 2);
    // Reads the host's own list and not openRoutes(), which would hide closed routes: the replaced
    // ones must have left the host as well.
    EXPECT_EQ(dialogHost()->routes().size(), 3);
}

TEST_F(DialogsTest, AStorageFailureShowsItsOwnTitleAndMessage)
{
    // The path handed to the error has to turn up in one of the labels, so that the user learns
    // where the damaged settings were kept.
    notifier->addError(std::make_exception_ptr(
        StorageFailureError(StorageFailureKind::settingsDamaged, QStringLiteral("/d/preferences.json.damaged"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<PopupCore>() != nullptr; }, 5000));
    EXPECT_EQ(top<PopupCore>()->titleLabel()->text(), QStringLiteral("Configurações redefinidas"));
    bool namesTheCopy = false;
    for (QLabel *label : top<PopupCore>()->findChildren<QLabel *>())
        namesTheCopy = namesTheCopy || label->text().contains(QStringLiteral("/d/preferences.json.damaged"));
    EXPECT_TRUE(namesTheCopy);
}

// Settings back to their defaults leave the automatic shutdown off: the
// dialog that says so stays above the first-start tutorial and the event
// dialogs opened after it, and below it they are still there.
TEST(ResetSettingsDialogTest, StaysAboveTheTutorialAndTheEventsThatFollowAndSaysTheShutdownIsOff)
{
    ShellHost host;
    RecordingNavigator navigator;
    navigator.current = "/";
    auto tutorials = std::make_shared<ShowTutorialService>();
    auto notifier = std::make_shared<AppNotifier>();
    auto bloc = std::make_shared<AppBloc>(tutorials, notifier, nullptr, nullptr);
    QWidget *page = host.put(new QWidget);
    AppDialogs::Services services;
    // A plain label stands for the tutorial, so the test depends on the stacking of the dialogs
    // and not on the tutorial widget.
    services.tutorialDialog = [](const QList<TutorialContent> &, std::function<void()>, bool) {
        return new QLabel("tutorial");
    };
    AppDialogs dialogs(bloc, navigator, [page] { return page; }, services);
    DialogHost *dialogHost = DialogHost::of(page);

    notifier->addError(std::make_exception_ptr(
        StorageFailureError(StorageFailureKind::settingsDamaged, QStringLiteral("/d/preferences.json.damaged"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogHost->top() != nullptr; }, 5000));
    // This dialog opens first and alone. The pointer is kept to show that it is still the top one
    // after two more have opened.
    DialogRoute *reset = dialogHost->top();
    tutorials->publish({TutorialContent::singleText({"a.png"}, "texto", "Título")});
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    // Three routes are expected: the reset notice, the tutorial and the mains failure. By order of
    // opening alone, the mains failure would be on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogHost->routes().size() == 3; }, 5000));

    EXPECT_EQ(dialogHost->top(), reset);
    // Drawn above them too: the last of the window's overlays.
    QList<DialogRoute *> drawn;
    // Qt paints sibling widgets in the order of children(), the last one on top. The host's list
    // and this order are separate, so top() could name the right dialog while another one covers
    // it; both are checked.
    for (QObject *child : reset->parentWidget()->children())
        if (auto *route = qobject_cast<DialogRoute *>(child); route && !route->isClosed())
            drawn << route;
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.last(), reset);
    auto *popup = qobject_cast<PopupCore *>(reset->content());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleLabel()->text(), QStringLiteral("Configurações redefinidas"));
    QStringList texts;
    for (QLabel *label : popup->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("O desligamento automático está desativado")))
        << texts.join(" | ").toStdString();

    reset->close();
    QCoreApplication::processEvents();
    // The two dialogs beneath were kept, not dropped. The mains failure was sent after the
    // tutorial, so it is now the top one.
    ASSERT_EQ(dialogHost->routes().size(), 2);
    EXPECT_EQ(qobject_cast<PopupCore *>(dialogHost->top()->content())->titleLabel()->text(),
              EventType(EventType::gridFailure).title());
}

// Follows one export from progress to result with two disturbances in between: a refused second
// export and an unrelated event dialog. The route pointers identify the dialogs, because the
// progress and result dialogs have the same widget type.
TEST_F(DialogsTest, AnExportClosesOnlyItsOwnDialog)
{
    exports->exporting(ExportingTable::statusHistory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<ExportingPopupCore>() != nullptr; }, 5000));
    EXPECT_EQ(top<ExportingPopupCore>()->titleLabel()->text(), "Exportando dados...");
    DialogRoute *progress = openRoutes().last();

    // A second export is refused: a toast, and the progress dialog stays.
    exports->fail(std::make_shared<ConcurrentExportError>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogHost()->currentToast() != nullptr; }, 5000));
    EXPECT_EQ(dialogHost()->currentToast()->props().message, ConcurrentExportError().message());
    EXPECT_FALSE(progress->isClosed());

    // An event dialog opens on top; the export's end leaves it open.
    notify(EventType::quickTestSuccess);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openRoutes().size() == 2; }, 5000));
    DialogRoute *event = openRoutes().last();
    // The progress dialog now lies under the event dialog, so closing whatever is on top would
    // close the wrong one. The result opens as a new dialog above the event.
    exports->succeed(QStringLiteral("/tmp/historico.csv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isClosed(); }, 5000));
    EXPECT_FALSE(event->isClosed());
    auto *done = top<ExportingPopupCore>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->titleLabel()->text(), "Dados exportados com sucesso!");
    EXPECT_EQ(done->primaryButton()->props().label, "Visualizar arquivo");
    // The button hands the exported path to the file opener and closes its own dialog, which
    // leaves the event dialog as the sole open one.
    done->primaryButton()->props().onPressed();
    settle();
    EXPECT_EQ(opener->opened, QStringList{"/tmp/historico.csv"});
    EXPECT_EQ(openRoutes(), QList<DialogRoute *>{event});
}

TEST_F(DialogsTest, AFailedExportShowsItsErrorInPlaceOfItsProgress)
{
    exports->exporting(ExportingTable::eventsAndFailures);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top<ExportingPopupCore>() != nullptr; }, 5000));
    DialogRoute *progress = openRoutes().last();
    // Unlike the refusal of a concurrent export, this error ends the running one: its progress
    // dialog closes and an error dialog opens. The final count of one shows that the two are not
    // stacked.
    exports->fail(std::make_shared<FileInUseError>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isClosed(); }, 5000));
    auto *error = top<ExportingPopupCore>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), *FileInUseError().title());
    EXPECT_EQ(openRoutes().size(), 1);
}

TEST_F(DialogsTest, StatesWaitUntilAPageStands)
{
    pageStands = false;
    notify(EventType::quickTestSuccess);
    exports->exporting(ExportingTable::statusHistory);
    settle();
    EXPECT_TRUE(openRoutes().isEmpty());
    pageStands = true;
    // No loop pass follows, so flush() has to open the waiting dialogs before it returns. They
    // open in the order their states arrived, the event first and then the export.
    dialogs->flush();
    ASSERT_EQ(openRoutes().size(), 2);
    EXPECT_NE(qobject_cast<PopupCore *>(openRoutes()[0]->content()), nullptr);
    EXPECT_NE(qobject_cast<ExportingPopupCore *>(openRoutes()[1]->content()), nullptr);
}

// Covers a dialog that shows late: its cancel button must not stop a newer run of the same action.
// The real engine is used, so that runs start and end as they do in the application.
TEST(EventDialogRuns, CancelActsOnTheRunTheEventWasRaisedFor)
{
    EventEngine engine;
    engine.start();
    auto runs = std::make_shared<OngoingRunWatcher>(engine.mediator.get());
    ShellHost host;
    RecordingNavigator navigator;
    auto notifier = std::make_shared<AppNotifier>();
    auto bloc = std::make_shared<AppBloc>(nullptr, notifier, nullptr, nullptr);
    // The bloc and the dialogs get the same watcher, so both tell one run from another by the same
    // source.
    bloc->setRunWatcher(runs);
    QWidget *page = host.put(new QWidget);
    bool pageStands = false;
    AppDialogs::Services services;
    services.runs = runs;
    AppDialogs dialogs(bloc, navigator, [&]() -> QWidget * { return pageStands ? page : nullptr; }, services);

    // "Desligar UPS" starts and announces itself while no page stands yet.
    engine.execute(engine.shutdownUPS);
    (void)notifier->send(Event{EventType::shutdownUPS, std::nullopt});
    // The event has to be delivered while the first run is still ongoing. Delivered later, it
    // would belong to the second run, and cancelling that one would be right.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // That run ends and the same action starts again before the dialog shows.
    engine.pass(61, Reading::mains());
    ASSERT_EQ(engine.mediator->ongoingEvent(), nullptr);
    engine.execute(engine.shutdownUPS);
    // Both runs are of the same event object, so ongoingEvent() returns the same address for each.
    // Comparing that pointer is not enough to tell the runs apart.
    ASSERT_EQ(engine.mediator->ongoingEvent(), &engine.shutdownUPS);

    pageStands = true;
    dialogs.flush();
    DialogHost *dialogHost = DialogHost::of(page);
    ASSERT_FALSE(dialogHost->routes().isEmpty());
    auto *popup = qobject_cast<PopupCore *>(dialogHost->routes().last()->content());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->primaryButton()->props().label, QStringLiteral("Cancelar evento"));
    popup->primaryButton()->props().onPressed();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The later run goes on.
    EXPECT_EQ(engine.mediator->ongoingEvent(), &engine.shutdownUPS);
    // Looks at the commands sent to the UPS as well as at the mediator's state, so a cancel
    // command that left the run standing would be noticed too.
    EXPECT_FALSE(engine.ups.commands.contains(QStringLiteral("C")));
}

TEST(BatteryChangeDialog, OpensWithTheRecordAndSavesOnlyAPickedDate)
{
    struct Case
    {
        const char *name;
        std::optional<BatteryChangeModel> model;
        bool needsChange;
        QString title;
        QString textStart;
        std::optional<QString> selected;
        bool saveEnabled;
    };
    // The time of 10:30 is there on purpose: if saving rebuilt the value from the date alone, it
    // would come back as midnight and differ from the record.
    const BatteryChangeModel record{QDateTime(QDate(2024, 3, 15), QTime(10, 30)), 12};
    const Case cases[] = {
        {"due", record, true, "Troca de Bateria!", "Já se passaram 12 meses", QStringLiteral("12 Meses"), true},
        {"from the drawer", record, false, "Aviso de troca de bateria", "Caso queira configurar",
         QStringLiteral("12 Meses"), true},
        {"nothing stored", std::nullopt, false, "Aviso de troca de bateria", "Caso queira configurar", std::nullopt,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellHost host;
        std::vector<BatteryChangeModel> saved;
        auto *dialog = new BatteryChangeDialogWidget(c.model, c.needsChange,
                                                     [&](const BatteryChangeModel &m) { saved.push_back(m); });
        DialogOptions options;
        options.barrierDismissible = false;
        DialogRoute *route = showDialog(host.design, dialog, options);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->titleLabel()->text(), c.title);
        EXPECT_TRUE(dialog->textLabel()->text().startsWith(c.textStart));
        EXPECT_EQ(dialog->frequencySelect()->props().selectedLabel, c.selected);
        EXPECT_EQ(dialog->saveButton()->props().enabled, c.saveEnabled);
        // Nothing can be typed: what the field shows is what gets saved.
        EXPECT_TRUE(dialog->dateField()->field()->props().readOnly);
        // With no record the field shows today's date, yet Save stays disabled: a date that is
        // merely displayed does not count as picked.
        EXPECT_EQ(dialog->dateField()->text(),
                  (c.model ? c.model->lastChangeDate.date() : QDate::currentDate()).toString("dd/MM/yyyy"));

        if (!c.model) {
            // Save needs both a frequency and a picked date. Setting 6 months alone leaves it
            // disabled, and picking 1 February 2025 then enables it.
            dialog->setChangeFrequency(6);
            EXPECT_FALSE(dialog->saveButton()->props().enabled); // the date is not picked yet
            dialog->setDate(QDate(2025, 2, 1));
            EXPECT_TRUE(dialog->saveButton()->props().enabled);
        }
        dialog->saveButton()->props().onPressed();
        QCoreApplication::processEvents();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_TRUE(route->isClosed());
        // An untouched record comes back whole, 15 March 2024 at 10:30 with 12 months. A picked
        // date carries no time, so 1 February 2025 is saved at 00:00 with 6 months.
        if (c.model)
            EXPECT_EQ(saved[0], *c.model); // the stored time of day is kept
        else
            EXPECT_EQ(saved[0], (BatteryChangeModel{QDateTime(QDate(2025, 2, 1), QTime(0, 0)), 6}));
    }
}

TEST(BatteryChangeDialog, OnlyAPickedDateReachesTheField)
{
    ShellHost host;
    QList<QDate> reported;
    auto *field = host.put(new CalendarOverlayWidget(QDate(2024, 3, 15), [&](QDate d) { reported << d; }));
    // Opens the picker as a dialog of its own. Closing that route without a value is a cancel,
    // which changes neither the text nor the list of reported dates.
    field->datePicker();
    QCoreApplication::processEvents();
    DialogHost::of(field)->top()->close(); // cancelled
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), "15/03/2024");
    EXPECT_TRUE(reported.isEmpty());

    field->datePicker();
    QCoreApplication::processEvents();
    // Closing with a date is a pick. It updates the shown text and initialDate() together and
    // calls the callback once; the cancelled attempt before it added nothing.
    DialogHost::of(field)->top()->close(QDate(2023, 7, 9));
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), "09/07/2023");
    EXPECT_EQ(field->initialDate(), QDate(2023, 7, 9));
    EXPECT_EQ(reported, QList<QDate>{QDate(2023, 7, 9)});
}

namespace {

// Neither coroutine suspends, so both finish within the call, and a path is in the list as soon as
// it is marked. Every tutorial counts as due, so this service does not hold one back.
struct RecordingTutorialStatus : TutorialStatusService
{
    QCoro::Task<void> markAsPresented(QString path) override
    {
        marked << path;
        co_return;
    }
    QCoro::Task<bool> shouldPresentTutorial(QString) override { co_return true; }
    QStringList marked;
};

} // namespace

TEST(TutorialRequests, OnlyAnAutomaticTutorialIsMarkedOnceItsDialogCloses)
{
    struct Case
    {
        const char *name;
        bool automatic;
        bool withPages;
        QStringList marked;
    };
    const Case cases[] = {
        {"automatic", true, true, {"/status_history/"}},
        {"from Ajuda", false, true, {}},
        {"automatic, nothing to show", true, false, {"/status_history/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellHost host;
        RecordingNavigator navigator;
        // The path expected in the marks is the navigator's current one, as the published pages do
        // not name a path.
        navigator.current = "/status_history/";
        auto tutorials = std::make_shared<ShowTutorialService>();
        auto bloc = std::make_shared<AppBloc>(tutorials, nullptr, nullptr, nullptr);
        auto status = std::make_shared<RecordingTutorialStatus>();
        QWidget *page = host.put(new QWidget);
        // Gets one entry for each tutorial dialog built. Comparing it with a list of one value
        // checks both that a single dialog was made and that the skip option is offered for
        // automatic tutorials alone.
        std::vector<bool> skips;
        AppDialogs::Services services;
        services.tutorialStatus = status;
        services.tutorialDialog = [&](const QList<TutorialContent> &, std::function<void()>, bool showSkip) {
            skips.push_back(showSkip);
            return new QLabel("tutorial");
        };
        AppDialogs dialogs(bloc, navigator, [page] { return page; }, services);
        const QList<TutorialContent> pages =
            c.withPages ? QList<TutorialContent>{TutorialContent::singleText({"a.png"}, "texto", "Título")}
                        : QList<TutorialContent>{};
        // An automatic tutorial comes through the service, while one asked for by the user is
        // added to the bloc directly, with false as its automatic flag.
        if (c.automatic)
            tutorials->publish(pages);
        else
            bloc->add<ShowTutorialEvent>(pages, false);
        QCoreApplication::processEvents();
        if (c.withPages) {
            DialogRoute *route = DialogHost::of(page)->top();
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(route->options().barrierLabel, "Tutorial");
            EXPECT_TRUE(route->options().barrierDismissible);
            EXPECT_EQ(skips, std::vector<bool>{c.automatic});
            EXPECT_TRUE(status->marked.isEmpty()); // not before it closes
            route->close();
            QCoreApplication::processEvents();
        }
        // With no pages there is no dialog whose closing could set the mark, so an automatic
        // request is marked right away. A tutorial the user asked for leaves the list empty even
        // after its dialog closes.
        EXPECT_EQ(status->marked, c.marked);
    }
}

using namespace std::chrono_literals;

namespace {

// The shell over the real Oberix link against the loopback fake: the link's
// errors reach the window through the app-wide state holder.
struct OberixDialogsTest : ::testing::Test
{
    // The server comes first because the link is built with its port, and the link comes before
    // the bloc, which takes the link's notifier.
    FakeOberixServer server;
    OberixLinkRig link{server.port()};
    ShellHost host;
    RecordingNavigator navigator;
    std::shared_ptr<FakeExportDataService> exports = std::make_shared<FakeExportDataService>();
    std::shared_ptr<AppBloc> bloc = std::make_shared<AppBloc>(nullptr, link.app, exports, nullptr);
    QWidget *page = host.put(new QWidget);
    std::unique_ptr<AppDialogs> dialogs;

    OberixDialogsTest()
    {
        AppDialogs::Services services;
        std::shared_ptr<OberixMediator> mediator = link.mediator;
        // The lambda holds its own shared pointer, so the mediator lives for as long as the
        // services do, independently of the fixture's link.
        services.oberixMediator = [mediator] { return mediator; };
        dialogs = std::make_unique<AppDialogs>(bloc, navigator, [this]() -> QWidget * { return page; }, services);
    }
    // The destructor's body runs before the members are destroyed, so the bloc is closed while the
    // dialogs, the page and the link still exist.
    ~OberixDialogsTest() override { bloc->close(); }

    QList<OberixPopupCore *> openPopups() const
    {
        QList<OberixPopupCore *> open;
        for (DialogRoute *route : DialogHost::of(page)->routes()) {
            if (!route->isClosed())
                if (auto *popup = qobject_cast<OberixPopupCore *>(route->content()))
                    open << popup;
        }
        return open;
    }
    // Empty unless exactly one Oberix popup is open and has its inner popup. Waiting for a title
    // therefore also waits until no second popup is left.
    QString title() const
    {
        const auto open = openPopups();
        return open.size() == 1 && open[0]->popup() ? open[0]->popup()->titleLabel()->text() : QString();
    }
    // The settings are stored before the start, which needs them. The function returns void
    // because ASSERT_TRUE requires it; a failure leaves this helper and not the test that called
    // it.
    void startLink()
    {
        link.store();
        ASSERT_TRUE(waitForTask(link.mediator->start()));
    }
};

} // namespace

TEST_F(OberixDialogsTest, ARefusedHeartbeatOpensTheConnectionPopup)
{
    const struct {
        int code;
        const char *title;
        const char *primary;
    } cases[] = {
        {170021, "Cód do Evento Acionador inválido", "Verificar Problema"},
        {170023, "Nº da Origem do Evento inválido", "Verificar Problema"},
        {170099, "Perda de conexão com o Oberix", "Tentar Reconexão"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The cases share one server and link, so the code goes back to 1000 before each start;
        // otherwise the refusal of the previous case would still be in force.
        server.heartbeatCode = 1000;
        startLink();
        // Changed after the link is up, so the refusal meets a running link at its next heartbeat
        // and not during the start.
        server.heartbeatCode = c.code;
        link.nextHeartbeatTime();
        ASSERT_TRUE(waitUntil([&] { return openPopups().size() == 1; }, 20s));
        EXPECT_EQ(title(), QString::fromUtf8(c.title));
        EXPECT_EQ(openPopups()[0]->popup()->primaryButton()->props().label, QString::fromUtf8(c.primary));
        EXPECT_FALSE(link.heartbeatScheduler.isRunning());
        // The secondary button dismisses the popup. The next case waits for exactly one popup, so
        // this one has to be gone first.
        openPopups()[0]->popup()->secondaryButton()->props().onPressed();
        ASSERT_TRUE(waitUntil([&] { return openPopups().isEmpty(); }, 5s));
    }
}

TEST_F(OberixDialogsTest, TheTriggerPopupOpensTheSettingsOnTheSecondStep)
{
    startLink();
    server.heartbeatCode = 170021;
    link.nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return openPopups().size() == 1; }, 20s));
    openPopups()[0]->popup()->primaryButton()->props().onPressed();
    ASSERT_TRUE(waitUntil([&] { return !navigator.navigations.isEmpty(); }, 5s));
    EXPECT_EQ(navigator.navigations, QStringList{"/oberix/"});
    EXPECT_TRUE(openPopups().isEmpty());
}

TEST_F(OberixDialogsTest, ALostConnectionReconnectsFromThePopup)
{
    startLink();
    server.heartbeatCode = 170099;
    link.nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return openPopups().size() == 1; }, 20s));
    // The server must accept again before the button is pressed, since pressing it starts the
    // reconnection at once.
    server.heartbeatCode = 1000;
    openPopups()[0]->popup()->primaryButton()->props().onPressed();
    ASSERT_TRUE(waitUntil([&] { return title() == "Conexão com Oberix estabelecida!"; }, 20s));
    // One authorization belongs to the first start and the second to the reconnection, which shows
    // that the link logged in again and did not just resume its heartbeats.
    EXPECT_EQ(server.requestsTo("/account/authorize").size(), 2);
    EXPECT_TRUE(link.heartbeatScheduler.isRunning());
    // A running scheduler does not prove that beats are sent, so the count is taken and exactly
    // one more is expected after the next heartbeat time.
    const int before = server.heartbeats();
    link.nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeats() == before + 1; }, 20s));
}

TEST_F(OberixDialogsTest, TwoErrorsAtOnceShowOnePopup)
{
    // Both errors are added before the loop runs, so the second arrives while the first is being
    // shown. The first one keeps the popup, which the title confirms.
    link.app->addError(std::make_exception_ptr(TriggerError()));
    link.app->addError(std::make_exception_ptr(ConnectionLostError()));
    ASSERT_TRUE(waitUntil([&] { return openPopups().size() == 1; }, 5s));
    // The wait above ends as soon as one popup is open. These 100 ms give a second one time to
    // appear before the count is checked again.
    pumpEvents(std::chrono::milliseconds(100));
    ASSERT_EQ(openPopups().size(), 1);
    EXPECT_EQ(title(), "Cód do Evento Acionador inválido");
    // Once it is closed, the same error comes again in a popup of its own.
    QTest::mouseClick(openPopups()[0]->popup()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return openPopups().isEmpty(); }, 5s));
    link.app->addError(std::make_exception_ptr(TriggerError()));
    ASSERT_TRUE(waitUntil([&] { return openPopups().size() == 1; }, 5s));
    EXPECT_EQ(title(), "Cód do Evento Acionador inválido");
}
