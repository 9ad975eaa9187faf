/*
 * Drives the Oberix settings page through its real widgets, with the load, save and
 * connection-test services behind it and a fake server answering. A click or typed text goes from
 * the page to the bloc, from there to storage or the server, and comes back as a state that the
 * page shows as a step, a popup or a toast. Tests read the result at whichever end matters:
 * widgets, bloc state, stored values or the requests the server counted. Whatever a test wants
 * stored has to be there before open(), because the bloc loads it while the page comes up. Effects
 * arrive through the event loop, so checks poll with waitUntil or pump events first.
 */
#include "oberix/src/ui/pages/oberix_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "oberix/src/data/services/load_settings_service_impl.h"
#include "oberix/src/data/services/save_settings_service_impl.h"
#include "oberix/src/data/services/test_connection_service_impl.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/interactor/oberix_controller.h"
#include "oberix/src/ui/components/stepper_component.h"
#include "oberix/src/ui/widgets/tutorial_oberix_widget.h"
#include "support/fake_oberix_server.h"
#include "support/kit_host.h"
#include "support/page_probe.h"
#include "support/wait_until_still.h"

#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <gtest/gtest.h>

using namespace Oberix;
using namespace std::chrono_literals;

namespace {

// Holds one page with everything it needs. The rig is built from the server's port, so the server
// has to stay declared before it. Nothing is on screen until a test calls open(), which lets a
// test prepare storage first.
struct OberixPageTest : ::testing::Test
{
    FakeOberixServer server;
    OberixLinkRig link{server.port()};
    OberixController controller;
    std::shared_ptr<OberixBloc> bloc;
    std::unique_ptr<KitHost> host;
    // Becomes null when the page is deleted, by whichever path, so the later delete in TearDown()
    // after leave() does nothing.
    QPointer<OberixPage> page;

    // Builds a new bloc and page and returns once the bloc has left its initial state. The pause
    // is the gap between two beats of a connection test; tests that must catch a run in progress
    // pass a longer one. A failed ASSERT in here returns only from this helper, not from the
    // calling test.
    void open(QVariantMap data = {}, std::chrono::milliseconds pause = 20ms)
    {
        bloc = std::make_shared<OberixBloc>(std::make_shared<LoadSettingsServiceImpl>(link.secure),
                                            std::make_shared<SaveSettingsServiceImpl>(link.secure), link.mediator,
                                            std::make_shared<TestConnectionServiceImpl>(link.heartbeat, pause));
        host = std::make_unique<KitHost>(1280, true, 900);
        OberixPopupCore::Services services;
        // Copied into a local so that the lambda owns a share of the mediator and does not reach
        // back into the fixture.
        std::shared_ptr<OberixMediator> mediator = link.mediator;
        services.mediator = [mediator] { return mediator; };
        page = host->add(new OberixPage(bloc, &controller, services, std::move(data)));
        ASSERT_TRUE(waitUntil([&] { return !bloc->stateIs<InitialOberixState>(); }));
        settle();
    }
    // What leaving the route does: the page goes, then the holder closes.
    void leave()
    {
        // The page goes while the bloc is still open, the same order as in TearDown(). The host
        // stays, so dialogs left behind can still be counted.
        delete page;
        bloc->close();
    }
    // Also called by hand between the cases of a loop, after which the framework calls it once
    // more. A second run is harmless: the page pointer is null, the host is empty, and closing a
    // closed bloc signals nothing again. The null check covers a test that never opened a page.
    void TearDown() override
    {
        delete page;
        host.reset();
        if (bloc)
            bloc->close();
    }
    // A fixed wait for work already queued. It also serves checks that nothing happened, where
    // there is no condition to wait for.
    static void settle() { pumpEvents(30ms); }

    DialogHost *dialogs() const { return DialogHost::of(host->page()); }
    // Closed routes can still be in the host's list, so they are filtered out here. The order is
    // kept, which makes the last entry the topmost dialog.
    QList<DialogRoute *> openDialogs() const
    {
        QList<DialogRoute *> open;
        for (DialogRoute *route : dialogs()->routes())
            if (!route->isClosed())
                open << route;
        return open;
    }
    // Gives null both when no dialog is open and when the top one is of another class, so waiting
    // for a non-null result waits for that kind of dialog.
    template <typename W>
    W *topDialog() const
    {
        const auto open = openDialogs();
        return open.isEmpty() ? nullptr : qobject_cast<W *>(open.last()->content());
    }
    // Empty unless the top dialog is an Oberix popup that already has its inner popup, which makes
    // it fit for polling while popups come and go.
    QString popupTitle() const
    {
        auto *popup = topDialog<OberixPopupCore>();
        return popup && popup->popup() ? popup->popup()->titleLabel()->text() : QString();
    }
    QString toast() const { return shownToast(dialogs()); }
    // Replaces the whole content of the field; an empty text just clears it. To add to what is
    // there, send keys to the field's editor instead.
    void type(TextFieldCore *field, const QString &text)
    {
        clearAndType(field, text);
        settle();
    }
    // Meant for a page that is switched off, since the click toggles. It waits for the first
    // step's view as well as the model, because callers go straight on to its fields.
    void switchOn()
    {
        click(page->switchCore()->track());
        ASSERT_TRUE(waitUntil([&] { return bloc->state()->model.isEnabled && page->stepOne(); }));
        settle();
    }
    // Enters the loopback address, where the fake server can be reached, and both keys. The port
    // is not typed: its field stays disabled even when the switch is on.
    void fillStepOne()
    {
        type(page->stepOne()->domainField(), "127.0.0.1");
        type(page->stepOne()->accessKeyField(), "access-1");
        type(page->stepOne()->secretKeyField(), "secret-1");
    }
};

} // namespace

// The second step opens only when the route gives both the step and a field. Either one alone, as
// in the last two cases, leaves the page on the first step, and focus is not checked there.
TEST_F(OberixPageTest, TheRouteOpensTheSecondStepWithItsFieldFocused)
{
    const struct {
        QVariantMap data;
        int step;
        const char *focused; // object name, or none
    } cases[] = {
        {{{"initialStep", 1}, {"field", "source"}}, 1, "sourceField"},
        {{{"initialStep", 1}, {"field", "trigger"}}, 1, "triggerField"},
        {{{"initialStep", 1}}, 0, nullptr},
        {{{"field", "source"}}, 0, nullptr},
    };
    // Stored once for all cases. The source "7" checked below comes from here, as nothing is typed
    // in this test.
    link.store();
    for (const auto &c : cases) {
        open(c.data);
        ASSERT_TRUE(waitUntil([&] { return page->shownStep() == c.step; }));
        settle();
        if (c.focused) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // Focus sits on the editor inside the field, so the field itself, which carries the
            // object name, is its parent.
            auto *field = qobject_cast<TextFieldCore *>(focus->parentWidget());
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->objectName(), QString::fromUtf8(c.focused));
            EXPECT_EQ(page->stepTwo()->sourceField()->text(), "7");
        }
        // Takes the page down before the next open(), which would otherwise replace the bloc and
        // the host while the old page is still up.
        TearDown();
    }
}

// Nothing is stored, so the page comes up switched off with its default port. The second half
// switches it on and follows the two buttons as the fields fill and empty.
TEST_F(OberixPageTest, SwitchedOffNothingButTheTutorialWorks)
{
    open();
    auto *one = page->stepOne();
    ASSERT_NE(one, nullptr);
    for (TextFieldCore *field : {one->domainField(), one->portField(), one->accessKeyField(), one->secretKeyField()})
        EXPECT_FALSE(field->props().enabled) << field->objectName().toStdString();
    EXPECT_EQ(one->portField()->text(), "80");
    EXPECT_FALSE(one->testButton()->isVisible());
    EXPECT_FALSE(one->continueButton()->props().enabled);
    EXPECT_TRUE(one->tutorialButton()->props().enabled);
    // The markers do nothing, the hand over them all the same.
    EXPECT_EQ(page->stepper()->firstStep()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(page->stepper()->secondStep()->cursor().shape(), Qt::PointingHandCursor);
    click(page->stepper()->secondStep());
    // The expected outcome is no change, so there is nothing to wait for; this gives a wrong step
    // change time to show.
    settle();
    EXPECT_EQ(page->shownStep(), 0);

    switchOn();
    // Fetched again, so the checks below do not rely on the old view surviving the state change.
    one = page->stepOne();
    EXPECT_TRUE(one->domainField()->props().enabled);
    EXPECT_FALSE(one->portField()->props().enabled);
    // The buttons follow the typing at once.
    type(one->domainField(), "256");
    // The third key would make the group 256, above 255, so the formatter starts a new group with
    // it: "25" and "6" become "25.6". Continue stays off here because both keys are still empty.
    EXPECT_EQ(one->domainField()->text(), "25.6");
    EXPECT_FALSE(one->continueButton()->props().enabled);
    fillStepOne();
    EXPECT_TRUE(one->testButton()->isVisible());
    EXPECT_TRUE(one->continueButton()->props().enabled);
    // One empty field out of the three is enough to hide the test button and disable Continue
    // again.
    type(one->secretKeyField(), "");
    EXPECT_FALSE(one->testButton()->isVisible());
    EXPECT_FALSE(one->continueButton()->props().enabled);
}

// Continue is enabled as soon as the fields are filled, even with a partial address; the address
// itself is judged on the click. That is why the click here produces a complaint and no step
// change.
TEST_F(OberixPageTest, AnIncompleteAddressDoesNotGoOn)
{
    open();
    switchOn();
    fillStepOne();
    type(page->stepOne()->domainField(), "192.168.0");
    click(page->stepOne()->continueButton());
    settle();
    EXPECT_EQ(page->shownStep(), 0);
    TextFieldCore *domain = page->stepOne()->domainField();
    EXPECT_EQ(domain->errorText(), OberixStepOneView::kAddressError);

    // Typed on to a whole address, the complaint goes at once.
    QTest::keyClicks(domain->editor(), QStringLiteral(".1"));
    settle();
    EXPECT_EQ(domain->text(), "192.168.0.1");
    EXPECT_EQ(domain->errorText(), std::nullopt);

    // A state whose model has no address empties the field, and the
    // complaint goes with it (the switch-off question carries the model
    // stored, which has none yet).
    type(domain, "10.0");
    click(page->stepOne()->continueButton());
    settle();
    // Makes sure the complaint is really there again; without it the last check of this test would
    // prove nothing.
    ASSERT_EQ(domain->errorText(), OberixStepOneView::kAddressError);
    click(page->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return topDialog<PopupCore>() != nullptr; }));
    // The same widget has to be in place, so the empty text and the missing complaint below are
    // changes to this field and not the blank start of a rebuilt one.
    EXPECT_EQ(page->stepOne()->domainField(), domain);
    EXPECT_EQ(domain->text(), "");
    EXPECT_EQ(domain->errorText(), std::nullopt);
}

// The whole way of a first setup: switch on, address and keys, trigger and source, save. Success
// is then checked on the screen, in storage and at the server.
TEST_F(OberixPageTest, SaveAndConnectFromTheScreen)
{
    open();
    switchOn();
    fillStepOne();
    click(page->stepOne()->continueButton());
    ASSERT_TRUE(waitUntil([&] { return page->stepTwo() != nullptr; }));
    settle();
    EXPECT_FALSE(page->stepTwo()->saveButton()->props().enabled);
    type(page->stepTwo()->triggerField(), "T42");
    type(page->stepTwo()->sourceField(), "7");
    click(page->stepTwo()->saveButton());
    // The popup comes only after the exchange with the server, hence the generous limit.
    ASSERT_TRUE(waitUntil([&] { return popupTitle() == "Conexão com Oberix estabelecida!"; }, 20s));
    EXPECT_EQ(openDialogs().size(), 1);
    EXPECT_EQ(link.read(StorageKeys::oberixSource), "7");
    // Never typed by the test: the token is stored in the course of connecting.
    EXPECT_EQ(link.read(StorageKeys::oberixToken), "token-1");
    // A success title alone does not show that the link is running, so a heartbeat must also reach
    // the server.
    link.nextHeartbeatTime();
    ASSERT_TRUE(waitUntil([&] { return server.heartbeats() == 1; }));
}

// Holding every answer turns the run into steps the test can inspect: wait for a held beat, look
// at the popup, release, repeat. A passing run takes kHeartbeats beats, while a failing code ends
// it after the first.
TEST_F(OberixPageTest, TheTestShowsTheWaitingPopupThenTheResultInItsPlace)
{
    const struct {
        int code;
        const char *title;
    } cases[] = {
        {1000, "Conexão com Oberix estabelecida!"},
        {170021, "Falha no teste de conexão"},
    };
    link.store();
    // Each answer waits until the test has looked, however slow the machine.
    server.holdHeartbeats = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        server.heartbeatCode = c.code;
        // The beats are counted from one again in each case, so requests of the case before must
        // not be left over.
        server.server().clearRequests();
        open({}, 150ms);
        click(page->stepOne()->testButton());
        // The one waiting popup stands over every beat until the last answer.
        const int beats = c.code == OberixShortResponseModel::success ? TestConnectionServiceImpl::kHeartbeats : 1;
        // Tracks the route without owning it. After the result appears it may be deleted already
        // or merely closed, and the check after the loop accepts both.
        QPointer<DialogRoute> waiting;
        for (int beat = 1; beat <= beats; ++beat) {
            SCOPED_TRACE(beat);
            ASSERT_TRUE(waitUntil([&] { return server.heldHeartbeats() == 1; }, 20s));
            // The total equals the number of this beat, so no beat was sent while an earlier
            // answer was still held.
            EXPECT_EQ(server.heartbeats(), beat);
            EXPECT_EQ(popupTitle(), "Teste de conexão com Oberix carregando...");
            ASSERT_EQ(openDialogs().size(), 1);
            // Remembered at the first beat and compared at every later one: a popup closed and
            // reopened between beats would be a different route and fail.
            if (beat == 1)
                waiting = openDialogs().value(0);
            EXPECT_EQ(openDialogs().value(0), waiting.data());
            server.releaseHeartbeats();
        }
        ASSERT_TRUE(waitUntil([&] { return popupTitle() == QString::fromUtf8(c.title); }, 20s));
        EXPECT_TRUE(!waiting || waiting->isClosed());
        // The result has taken the place of the waiting popup and is not stacked on top of it.
        EXPECT_EQ(openDialogs().size(), 1);
        EXPECT_EQ(server.heartbeats(), beats);
        TearDown();
    }
}

// Stops a running test in two ways, by leaving the page and by closing its popup. In both, the one
// beat already sent must stay the only one, even after its answer arrives.
TEST_F(OberixPageTest, LeavingOrClosingThePopupDuringTheTestStopsIt)
{
    link.store();
    for (const bool leaving : {true, false}) {
        SCOPED_TRACE(leaving ? "page left" : "popup closed");
        server.server().clearRequests();
        // The first beat's answer waits until the test has been stopped: the
        // next beat cannot start however slowly this side gets there.
        server.holdHeartbeats = true;
        open({}, 300ms);
        click(page->stepOne()->testButton());
        ASSERT_TRUE(waitUntil([&] { return server.heldHeartbeats() == 1; }, 20s));
        if (leaving) {
            // Only the page and the bloc are gone after this; the host still answers for its
            // dialogs.
            leave();
            EXPECT_TRUE(openDialogs().isEmpty());
        } else {
            click(topDialog<OberixPopupCore>()->popup()->closeButton());
        }
        // Holding ends before the release, so a further beat, if one came, would be answered and
        // the run could show itself.
        server.holdHeartbeats = false;
        server.releaseHeartbeats();
        // A test still running would beat again within its 300 ms pause.
        pumpEvents(1200ms);
        // The wait above spans four pauses of 300 ms, so a run that had not stopped would have
        // raised this to at least 2.
        EXPECT_EQ(server.heartbeats(), 1);
        // No result opens afterwards.
        EXPECT_TRUE(openDialogs().isEmpty());
        // After closing the popup the page is still in use, so its bloc has to be back in the
        // normal state. When the page was left, the bloc is closed and its state no longer
        // matters.
        if (!leaving)
            EXPECT_TRUE(bloc->stateIs<SuccessOberixState>());
        TearDown();
    }
}

// Contrasts two ways out of the question. Cancelling keeps the feature on and makes the next
// switch-off ask again; dismissing leaves the bloc in its alert state, from which the next
// switch-off goes through unasked.
TEST_F(OberixPageTest, SwitchingOffAsksFirst)
{
    link.store();
    open();
    // "Cancelar": still on, back on the first step.
    click(page->stepper()->secondStep());
    ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 1; }));
    click(page->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return topDialog<PopupCore>() != nullptr; }));
    EXPECT_EQ(topDialog<PopupCore>()->titleLabel()->text(), OberixPage::kDisableTitle);
    click(topDialog<PopupCore>()->secondaryButton());
    // The step is part of the condition because the question was opened from the second step and
    // cancelling returns to the first.
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty() && page->shownStep() == 0; }));
    EXPECT_TRUE(bloc->model().isEnabled);

    // Dismissed from outside: the next switch-off disables at once.
    click(page->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty(); }));
    // Closes the route directly, so neither button of the question is pressed.
    openDialogs().last()->close();
    settle();
    EXPECT_TRUE(bloc->stateIs<PreventiveDisableAlertState>());
    click(page->switchCore()->track());
    ASSERT_TRUE(waitUntil([&] { return !bloc->state()->model.isEnabled; }));
    EXPECT_TRUE(openDialogs().isEmpty());
    // Read from storage and not from the bloc, to show that the switch-off was saved and not just
    // displayed.
    EXPECT_EQ(waitForTask(link.secure->get<bool>(QString(StorageKeys::isOberixEnabled))), false);
    EXPECT_FALSE(page->stepOne()->domainField()->props().enabled);
}

// Page one offers "Próximo" and no way back; page two offers "Finalizar" and the back button. The
// test goes forward, back and forward again before finishing, so each label is seen changing in
// both directions.
TEST_F(OberixPageTest, TheTutorialPagesThroughItsTwoSteps)
{
    link.store();
    open();
    click(page->stepOne()->tutorialButton());
    auto *tutorial = topDialog<TutorialOberixWidget>();
    ASSERT_NE(tutorial, nullptr);
    // A click outside must not close the tutorial; here it ends through its last button.
    EXPECT_FALSE(openDialogs().last()->options().barrierDismissible);
    EXPECT_EQ(tutorial->titleLabel()->text(), "Tutorial de preenchimento da etapa 1");
    EXPECT_EQ(tutorial->textLabel()->text(), OberixController::texts().at(0));
    EXPECT_EQ(tutorial->forwardButton()->props().label, "Próximo");
    EXPECT_FALSE(tutorial->backButton()->isVisible());
    ASSERT_NE(tutorial->movie(), nullptr);
    EXPECT_TRUE(tutorial->movie()->isValid());
    // More than one frame means the picture is an animation and not a still image.
    EXPECT_GT(tutorial->movie()->frameCount(), 1);

    click(tutorial->forwardButton());
    // The dialog follows the controller from a queued call.
    ASSERT_TRUE(waitUntil([&] { return tutorial->titleLabel()->text() == "Tutorial de preenchimento da etapa 2"; }));
    EXPECT_EQ(tutorial->forwardButton()->props().label, "Finalizar");
    EXPECT_TRUE(tutorial->backButton()->isVisible());
    // "Voltar" slides in from the right first.
    ASSERT_TRUE(waitUntilStill(tutorial->backButton()));
    click(tutorial->backButton());
    ASSERT_TRUE(waitUntil([&] { return tutorial->titleLabel()->text() == "Tutorial de preenchimento da etapa 1"; }));
    click(tutorial->forwardButton());
    ASSERT_TRUE(waitUntil([&] { return tutorial->forwardButton()->props().label == "Finalizar"; }));
    click(tutorial->forwardButton());
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));

    // From the second step it opens on its page, ready to finish.
    click(page->stepper()->secondStep());
    ASSERT_TRUE(waitUntil([&] { return page->stepTwo() != nullptr; }));
    settle();
    click(page->stepTwo()->tutorialButton());
    // The first tutorial dialog has closed by now, so the old pointer must not be used any
    // further.
    tutorial = topDialog<TutorialOberixWidget>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->titleLabel()->text(), "Tutorial de preenchimento da etapa 2");
    EXPECT_EQ(tutorial->forwardButton()->props().label, "Finalizar");
    click(tutorial->forwardButton());
    ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
}

// Leaves the page with two dialogs open, its own result below and a foreign one above. Closing
// just the top dialog, or all of them, would both fail here.
TEST_F(OberixPageTest, ThePageClosesOnlyItsOwnDialogs)
{
    link.store();
    open();
    click(page->stepOne()->testButton());
    ASSERT_TRUE(waitUntil([&] { return popupTitle() == "Conexão com Oberix estabelecida!"; }, 20s));
    // A dialog of another feature opens over the result.
    QPointer<DialogRoute> other = showDialog(host->page(), new PopupCore({.title = "Outro", .primaryText = "Ok"}));
    settle();
    leave();
    // A null pointer counts as closed too, since a closed route may already be deleted.
    EXPECT_FALSE(other.isNull() || other->isClosed());
    EXPECT_EQ(openDialogs().size(), 1);
}

// The second step's marker works without Continue, so the address and key checks of the first step
// are skipped. Saving therefore has to catch the missing data itself.
TEST_F(OberixPageTest, ASaveThatCannotConnectSaysWhy)
{
    open();
    switchOn();
    // Straight to the second step without keys.
    click(page->stepper()->secondStep());
    ASSERT_TRUE(waitUntil([&] { return page->stepTwo() != nullptr; }));
    settle();
    type(page->stepTwo()->triggerField(), "T42");
    type(page->stepTwo()->sourceField(), "7");
    click(page->stepTwo()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return toast() == OberixBloc::kMissingConnection; }));
    // The refusal comes before any sign-in is attempted.
    EXPECT_TRUE(server.requestsTo("/account/authorize").isEmpty());
}

// "Testar conexão" tests what is saved; the address and keys typed on the
// first step stay as typed through the test, passed or failed, until the
// user saves them (then those are stored, not the ones saved before).
TEST_F(OberixPageTest, TestingTheConnectionKeepsWhatWasTypedUntilSaved)
{
    // The stored address is the one the fake server answers on, and the typed one below differs.
    // Any mix-up of the two therefore shows in the field, in storage or in the test's outcome.
    link.store(QStringLiteral("127.0.0.1"));
    open();
    OberixStepOneView *one = page->stepOne();
    ASSERT_EQ(one->domainField()->text(), "127.0.0.1");
    type(one->domainField(), "127.0.0.3");
    type(one->accessKeyField(), "access-2");
    type(one->secretKeyField(), "secret-2");
    const struct {
        int code;
        const char *title;
    } cases[] = {
        {1000, "Conexão com Oberix estabelecida!"},
        {170021, "Falha no teste de conexão"},
    };
    // The view is compared first, because a replaced view would leave `one` dangling; the ASSERT
    // then leaves the lambda before it is used. The address is read both as the field's value and
    // as the text in its editor.
    const auto typedStays = [&] {
        ASSERT_EQ(page->stepOne(), one);
        EXPECT_EQ(one->domainField()->text(), "127.0.0.3");
        EXPECT_EQ(one->domainField()->editor()->text(), "127.0.0.3");
        EXPECT_EQ(one->accessKeyField()->text(), "access-2");
        EXPECT_EQ(one->secretKeyField()->text(), "secret-2");
    };
    // Waits for the button to stop moving, as a click aimed at a sliding popup could miss it.
    const auto closeTopDialog = [&] {
        ASSERT_TRUE(waitUntilStill(topDialog<OberixPopupCore>()->popup()->closeButton()));
        click(topDialog<OberixPopupCore>()->popup()->closeButton());
        ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
    };
    // The page is not reopened between cases, so the typed text has to survive a pass, a failure
    // and then a stopped run in a row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        server.heartbeatCode = c.code;
        click(one->testButton());
        ASSERT_TRUE(waitUntil([&] { return popupTitle() == QString::fromUtf8(c.title); }, 20s));
        closeTopDialog();
        typedStays();
    }
    {
        // Stopped by closing its waiting popup.
        SCOPED_TRACE("stopped");
        // The last case left the failing code set; the stopped run should end because of the
        // closing and nothing else.
        server.heartbeatCode = 1000;
        server.holdHeartbeats = true;
        click(one->testButton());
        ASSERT_TRUE(waitUntil([&] { return server.heldHeartbeats() == 1; }, 20s));
        closeTopDialog();
        server.holdHeartbeats = false;
        server.releaseHeartbeats();
        ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<SuccessOberixState>(); }));
        typedStays();
    }
    // Three runs later, storage still holds the old address: testing saved nothing of what was
    // typed.
    EXPECT_EQ(link.read(StorageKeys::oberixDomain), "127.0.0.1");

    // Saved: what was typed is stored. Nothing listens on 127.0.0.3, so the
    // link's start fails; the settings stay saved.
    click(one->continueButton());
    ASSERT_TRUE(waitUntil([&] { return page->stepTwo() != nullptr; }));
    settle();
    type(page->stepTwo()->triggerField(), "T42");
    type(page->stepTwo()->sourceField(), "7");
    click(page->stepTwo()->saveButton());
    // Waits on storage and not on a success popup, which cannot come for an address where the link
    // fails to start.
    EXPECT_TRUE(waitUntil([&] { return link.read(StorageKeys::oberixDomain) == "127.0.0.3"; }, 20s));
    EXPECT_EQ(link.read(StorageKeys::oberixAccess), "access-2");
    EXPECT_EQ(link.read(StorageKeys::oberixSecret), "secret-2");
}
