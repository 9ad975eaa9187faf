/*
 * Exercises the settings page through its widgets, with keystrokes, clicks and wheel events, and
 * checks what is displayed, which dialogs are open and what was stored. The fixture puts a real
 * state holder over scripted storages and a scripted test mail, then shows the page in a host
 * window of a chosen width. Storages have to be filled before open(), since the page loads from
 * them. Layout changes and dialogs are animated or deferred, so the tests settle or wait until a
 * widget is still before clicking it.
 */
#include "email_server/src/ui/pages/email_server_page.h"

#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/alert_chooser/alert_column_box.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "email_server/src/ui/components/email_server_stepper_component.h"
#include "email_server/src/ui/components/email_server_switch_component.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "email_server/src/ui/views/email_server_step_two_view.h"
#include "email_server/src/ui/widgets/email_chips_widget.h"
#include "email_server/src/ui/widgets/email_server_popup.h"
#include "email_server/src/ui/widgets/email_text_field.h"
#include "app/core/ui/widgets/svg_animation_widget.h"
#include "support/email_server_fixture.h"
#include "support/kit_host.h"
#include "support/page_probe.h"
#include "support/wait_until_still.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A wheel notch where the pointer stands: to the widget under it, then up
// its parents until one takes it, as the toolkit passes a real one on.
void wheelAt(QWidget *top, QPoint at, int angle)
{
    // The position is mapped into each widget in turn, since an event carries local coordinates.
    // The loop ends at the window, so an event nobody takes is dropped there and does not travel
    // on to another window.
    for (QWidget *w = widgetUnder(top, at); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(w->mapFrom(top, at), top->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers to exactly this widget, so passing an ignored event on is left to the
        // loop.
        QCoreApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

// Owns the stores, the state holder and the host window. The page pointer is not owned: it becomes
// invalid as soon as the host is reset, and open() assigns it again.
struct PageFixture : ::testing::Test {
    std::shared_ptr<ScriptedStorage> prefs = std::make_shared<ScriptedStorage>();
    std::shared_ptr<ScriptedStorage> secure = std::make_shared<ScriptedStorage>();
    std::shared_ptr<ScriptedTestMail> testMail = std::make_shared<ScriptedTestMail>();
    std::shared_ptr<EmailServerBloc> bloc;
    std::unique_ptr<KitHost> host;
    EmailServerPage *page = nullptr;

    // Builds a new holder and page over the current stores. The width decides which layout the
    // page uses. To call it twice in one test, reset the host and close the old holder first, as
    // the chips test does.
    void open(int width = 1280)
    {
        auto enabled = std::make_shared<EmailAlertsEnabledStateService>(prefs);
        ASSERT_TRUE(waitUntil([&] { return enabled->isEnabled().has_value(); }));
        bloc = makeEmailServerBloc(prefs, secure, testMail, enabled);
        host = std::make_unique<KitHost>(width, true, 900);
        page = host->add(new EmailServerPage(bloc));
        settle();
    }
    // The widgets go first, while the holder they listen to still exists; the holder is closed
    // afterwards. It is null when open() stopped early or was not reached.
    void TearDown() override
    {
        host.reset();
        if (bloc)
            bloc->close();
    }
    // A short run of the event loop for queued events and deferred layout. For anything animated
    // or waiting on an answer, use waitUntil or waitUntilStill instead.
    static void settle() { pumpEvents(std::chrono::milliseconds(30)); }

    EmailServerStepOneView *one() const { return page->stepOne(); }
    DialogHost *dialogs() const { return DialogHost::of(page); }
    // Null both when no dialog is open and when the top one shows something else than a W. A
    // subclass of W also matches, so ask for the most specific type.
    template <typename W>
    W *topDialog() const
    {
        DialogRoute *top = dialogs()->top();
        return top ? qobject_cast<W *>(top->content()) : nullptr;
    }
    QString toast() const { return shownToast(dialogs()); }
    void type(TextFieldCore *field, const QString &text)
    {
        clearAndType(field, text);
        settle();
    }
    // Uses the keyboard as a user would, with Return confirming the address. A refused address
    // stays in the input, and a second call would type behind it, so clear the input in between.
    void addRecipient(const QString &address)
    {
        EmailTextField *input = one()->recipients()->input();
        input->field()->editor()->setFocus();
        QTest::keyClicks(input->field()->editor(), address);
        QTest::keyClick(input->field()->editor(), Qt::Key_Return);
        settle();
    }
    // Needs the switch to be on, because the fields are disabled while it is off. The result is a
    // form complete enough for both the test and the save button.
    void fillForm()
    {
        type(one()->serverField(), "smtp.my-company.com");
        type(one()->portField(), "587");
        type(one()->userField(), "ana@my-company.com");
        type(one()->passwordField(), "pw");
        addRecipient("bia@my-company.com");
    }
    void tapSwitch()
    {
        QWidget *track = page->switchComponent()->switchCore()->track();
        // A click aimed at a track that is still moving would land beside it.
        ASSERT_TRUE(waitUntilStill(track)); // the card is laid out anew when the step changes
        click(track);
        settle();
    }
    // The alerts step by its marker, once it is loaded and laid out (the
    // form moves when the step changes).
    void openAlertStep()
    {
        // Needs a stored record and the switch on, otherwise the marker does nothing and the wait
        // runs out. It also waits for a successful load, so it does not fit tests in which loading
        // the alerts fails.
        click(page->stepper()->secondStep());
        ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 1 && page->stepTwo() && page->stepTwo()->loaded(); }));
        settle();
    }
};

} // namespace

TEST_F(PageFixture, TheRecipientInputAcceptsWholeAddressesOnly)
{
    open();
    // With nothing stored the page opens switched off and its recipient input inactive.
    tapSwitch();
    struct Case {
        const char *address;
        bool accepted;
    };
    // Three good forms first, including a plus sign, an apostrophe and a domain with several
    // labels. The others each break one rule: more than one address, a hyphen at the edge of a
    // label, no dot in the domain, a space inside or at the end, a missing or doubled part, or no
    // text at all.
    const QList<Case> cases{
        {"ana@my-company.com", true},
        {"Ana.Lima+ups@mail.example.com.br", true},
        {"o'brien@x.io", true},
        {"a@b.com, x@y.com", false},
        {"ana@-company.com", false},
        {"ana@company-.com", false},
        {"ana@company", false},
        {"ana @company.com", false},
        {"ana@company.com ", false},
        {"@company.com", false},
        {"ana@@company.com", false},
        {"ana@company..com", false},
        {"", false},
    };
    EmailChipsWidget *chips = one()->recipients();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        const qsizetype before = chips->emails().size();
        addRecipient(QString::fromUtf8(c.address));
        // The good addresses all differ, so each adds exactly one chip; a repeated one would not,
        // as the check after the loop shows.
        EXPECT_EQ(chips->emails().size(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(chips->input()->errorText(), c.accepted ? std::nullopt : std::optional<QString>("E-mail inválido."));
        // An accepted address empties the input, a refused one stays to be corrected.
        EXPECT_EQ(chips->input()->text().isEmpty(), c.accepted || QString(c.address).isEmpty());
        EXPECT_TRUE(chips->input()->field()->editor()->hasFocus());
        // Removes what a refused case left behind, so the next address is typed into an empty
        // input.
        chips->input()->setText(QString());
    }
    // The same address twice: one chip, the input cleared.
    addRecipient("ana@my-company.com");
    EXPECT_EQ(chips->emails().count("ana@my-company.com"), 1);
    EXPECT_TRUE(chips->input()->text().isEmpty());
    // A chip's close icon removes it.
    const qsizetype count = chips->emails().size();
    // Chips keep the order in which they were added, so index 0 is the first accepted address.
    click(chips->chipCloseButton(0));
    settle();
    EXPECT_EQ(chips->emails().size(), count - 1);
    EXPECT_FALSE(chips->emails().contains("ana@my-company.com"));
}

TEST_F(PageFixture, TheFormFollowsTheSwitchAndItsFields)
{
    open();
    // Switched off: everything inactive but "Limpar".
    EXPECT_FALSE(page->switchComponent()->switchCore()->props().value);
    EXPECT_FALSE(one()->serverField()->isEnabled());
    EXPECT_FALSE(one()->sslCheckbox()->props().enabled);
    EXPECT_FALSE(one()->recipients()->input()->addButton()->isEnabled());
    EXPECT_FALSE(one()->testButton()->props().enabled);
    EXPECT_FALSE(one()->saveButton()->props().enabled);
    EXPECT_TRUE(one()->clearButton()->props().enabled);
    EXPECT_TRUE(one()->recipients()->showsEmptyText());

    tapSwitch();
    EXPECT_TRUE(one()->serverField()->isEnabled());
    // The two filled buttons wait for every field and one recipient.
    type(one()->serverField(), "smtp.my-company.com");
    type(one()->portField(), "587");
    type(one()->userField(), "ana@my-company.com");
    // Password and recipient are still missing here. After the password is typed the button stays
    // off until a recipient chip exists.
    EXPECT_FALSE(one()->testButton()->props().enabled);
    type(one()->passwordField(), "pw");
    EXPECT_FALSE(one()->testButton()->props().enabled);
    addRecipient("bia@my-company.com");
    EXPECT_TRUE(one()->testButton()->props().enabled);
    EXPECT_TRUE(one()->saveButton()->props().enabled);
    // The buttons follow the fields in both directions: emptying one field of a complete form
    // switches them off again.
    type(one()->userField(), "");
    EXPECT_FALSE(one()->saveButton()->props().enabled);

    // The port takes digits only, 1 to 65535.
    for (const auto &[typed, kept] : {std::pair{"25x", "25"}, std::pair{"65535", "65535"}, std::pair{"65536", "6553"},
                                     std::pair{"0", ""}, std::pair{"-1", "1"}, std::pair{"123456", "12345"}}) {
        SCOPED_TRACE(typed);
        // The text goes in key by key, and a key whose result would be out of range is refused.
        // For 65536 the input accepts 6553, then drops the 6 because 65536 exceeds 65535. A
        // leading 0 is refused at once, and -1 loses its minus sign and keeps 1.
        type(one()->portField(), QString::fromLatin1(typed));
        EXPECT_EQ(one()->portField()->text(), QString::fromLatin1(kept));
    }

    // "Limpar" empties the form only.
    click(one()->clearButton());
    settle();
    EXPECT_TRUE(one()->serverField()->text().isEmpty());
    EXPECT_TRUE(one()->recipients()->emails().isEmpty());
    // Clearing the form does not touch the on/off switch, unlike switching off, which empties the
    // form as well.
    EXPECT_TRUE(page->switchComponent()->switchCore()->props().value);
}

TEST_F(PageFixture, TheRecipientsBoxShowsWholeChipsAndScrollsToTheRest)
{
    // Enough long addresses to overflow the box at every width.
    QStringList addresses;
    for (int i = 1; i <= 9; ++i)
        addresses << QStringLiteral("destinatario.numero%1@minha-empresa.com.br").arg(i);
    for (int width : {800, 1280, 1920}) {
        SCOPED_TRACE(width);
        // Same order as in TearDown: the page of the previous width goes before its holder is
        // closed. The stores are kept, but nothing was saved, so each round begins with an empty
        // form.
        host.reset();
        if (bloc)
            bloc->close();
        open(width);
        tapSwitch();
        for (const QString &address : addresses)
            addRecipient(address);
        EmailChipsWidget *chips = one()->recipients();
        // Order counts here: the last address must be the last chip, because the end of the test
        // scrolls down to it.
        ASSERT_EQ(chips->emails(), addresses);
        settleLayouts();
        QScrollArea *view = chips->chipsView();
        QWidget *viewport = view->viewport();
        QList<QWidget *> shown; // the chips in the layout, not those replaced and awaiting deletion
        for (QWidget *chip : view->widget()->findChildren<QWidget *>(QStringLiteral("emailChip")))
            if (!chip->isHidden())
                shown.append(chip);
        ASSERT_EQ(shown.size(), addresses.size());
        // A chip is in sight whole or not at all, and none is wider than the
        // room beside the bar.
        const auto inSight = [&] {
            // Counts the chips that are completely visible and, on the way, reports each one that
            // is cut off. It is called before and after scrolling, so both resting positions are
            // covered.
            int whole = 0;
            for (QWidget *chip : shown) {
                // The chip's rectangle in viewport coordinates, which move with the scroll
                // position. It must lie fully outside the viewport or fully inside it; an overlap
                // at the edge, in height or in width, fails.
                const QRect at(chip->mapTo(viewport, QPoint()), chip->size());
                EXPECT_TRUE(!at.intersects(viewport->rect()) || viewport->rect().contains(at))
                    << chip->findChild<QLabel *>()->text().toStdString() << " at " << at.y() << "+" << at.height()
                    << " in " << viewport->height();
                whole += viewport->rect().contains(at) ? 1 : 0;
            }
            return whole;
        };
        EXPECT_GE(inSight(), 1);
        // The cue: a bar beside the chips, inside the box.
        QScrollBar *bar = view->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        // A maximum above zero means the content is taller than the viewport, so there is
        // something to scroll to.
        EXPECT_GT(bar->maximum(), 0);
        // The box's position comes from the widget tree and its size from the value defined for
        // this width, so a bar pushed outside the intended frame is noticed even if the widget
        // grew with it.
        const QRect box(chips->findChild<QWidget *>(QStringLiteral("emailChipsBox"))->mapTo(chips, QPoint()),
                        EmailChipsWidget::boxSize(widthTierOf(chips)));
        EXPECT_TRUE(box.contains(QRect(bar->mapTo(chips, QPoint()), bar->size())));

        // The wheel over the chips, where the pointer stands, brings the
        // last one into sight, whole.
        const QPoint over = viewport->rect().center();
        QWidget *top = viewport->window();
        // Stops at the end of the range, or after 20 notches if the wheel has no effect, so a
        // broken scroll fails the test and does not hang it.
        for (int notch = 0; notch < 20 && bar->value() < bar->maximum(); ++notch) {
            const QPoint at = viewport->mapTo(top, over);
            QWidget *under = widgetUnder(top, at);
            // Makes sure the wheel really starts on the chips or the space around them. Otherwise
            // the notch could be given to some other widget covering this spot.
            ASSERT_TRUE(under == viewport || viewport->isAncestorOf(under));
            // -120 is one notch towards the user, which scrolls down.
            wheelAt(top, at, -120);
            settle();
        }
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_GE(inSight(), 1);
        QWidget *last = shown.isEmpty() ? nullptr : shown.last();
        ASSERT_NE(last, nullptr);
        // Reaching the end of the bar is not enough: the last chip itself must be fully visible
        // there.
        EXPECT_TRUE(viewport->rect().contains(QRect(last->mapTo(viewport, QPoint()), last->size())));
    }
}

TEST_F(PageFixture, AnAddressTypedButNotAddedBlocksTheSaveNotTheTest)
{
    open();
    tapSwitch();
    fillForm();
    // Typed without Return, so the address stays in the input and does not become a chip. The form
    // is otherwise complete and its buttons are active.
    QTest::keyClicks(one()->recipients()->input()->field()->editor(), "caio@my-company.com");
    click(one()->saveButton());
    settle();
    EXPECT_EQ(one()->recipients()->input()->errorText(), "Adicione o e-mail para salvar e continuar.");
    EXPECT_FALSE(secure->contains(QString(StorageKeys::emailServer)));
    EXPECT_EQ(page->shownStep(), 0);

    // The pending address does not matter for a test mail, which goes to the recipients already
    // added.
    click(one()->testButton());
    settle();
    EXPECT_TRUE(topDialog<EmailServerPopup>());
    // The dialog opens as a question; the mail needs a second click on its primary button.
    EXPECT_EQ(topDialog<EmailServerPopup>()->status(), EmailServerTestStatus::initial);
    // "Cancelar" sends nothing.
    click(topDialog<EmailServerPopup>()->secondaryButton());
    settle();
    EXPECT_FALSE(dialogs()->canPop());
    EXPECT_TRUE(testMail->sent.isEmpty());
}

TEST_F(PageFixture, TheTestMailDialogsFollowOneAnotherAndLeaveOtherDialogsAlone)
{
    open();
    tapSwitch();
    fillForm();
    // "Testar", "Iniciar Teste", then a dialog of another feature opens
    // over the waiting one while the mail is on its way.
    testMail->hold = true;
    // Returns the foreign dialog, which lies on top of the waiting one, or null if the question
    // did not open. The caller must check the result, since an ASSERT cannot be used in a lambda
    // that returns a value.
    const auto startTest = [&]() -> PopupCore * {
        click(one()->testButton());
        settle();
        auto *ask = topDialog<EmailServerPopup>();
        if (!ask)
            return nullptr;
        // While it asks, a click beside the dialog does not close it; the user has to choose a
        // button.
        EXPECT_FALSE(dialogs()->top()->options().barrierDismissible);
        click(ask->primaryButton()); // "Iniciar Teste"
        settle();
        auto *foreign = new PopupCore({.title = "Outro", .primaryText = "Ok"});
        showDialog(page, foreign);
        settle();
        return foreign;
    };
    PopupCore *foreign = startTest();
    ASSERT_TRUE(foreign);
    // Routes are listed from the bottom up: the waiting dialog first, the foreign one last. The
    // question was replaced and is no longer in the list.
    ASSERT_EQ(dialogs()->routes().size(), 2);
    auto *testing = qobject_cast<EmailServerPopup *>(dialogs()->routes().first()->content());
    ASSERT_TRUE(testing);
    EXPECT_EQ(testing->status(), EmailServerTestStatus::testing);
    EXPECT_FALSE(testing->primaryButton()->props().enabled);
    EXPECT_FALSE(testing->closeButton()->isVisible());
    EXPECT_TRUE(testing->findChild<SvgAnimationWidget *>()->isAnimating());
    // Unlike the question, the waiting dialog may be dismissed by a click beside it, even though
    // it offers no active button and no close icon.
    EXPECT_TRUE(dialogs()->routes().first()->options().barrierDismissible);
    ASSERT_EQ(testMail->sent.size(), 1);
    EXPECT_EQ(testMail->sent[0].recipients, QStringList{"bia@my-company.com"});

    // The result arrives while the waiting dialog is covered. Its route has to be removed from
    // below the foreign one, and the result goes on top, so the foreign dialog moves from second
    // place to first.
    testMail->release();
    ASSERT_TRUE(waitUntil([&] {
        auto *done = topDialog<EmailServerPopup>();
        return done && done->status() == EmailServerTestStatus::success;
    }));
    EXPECT_EQ(topDialog<EmailServerPopup>()->titleLabel()->text(), "E-mail teste enviado com sucesso!");
    // Every result replaced the one before; the other feature's dialog stands.
    EXPECT_EQ(dialogs()->routes().size(), 2);
    EXPECT_EQ(dialogs()->routes().first()->content(), foreign);

    // Both closed with their "Ok", a failure opens the e-mail error dialog in
    // place of the waiting one.
    click(topDialog<EmailServerPopup>()->primaryButton());
    settle();
    // Closing the result closes that dialog alone and brings the foreign one back to the top.
    ASSERT_EQ(topDialog<PopupCore>(), foreign);
    click(foreign->primaryButton());
    settle();
    ASSERT_FALSE(dialogs()->canPop());
    // The second run ends in an error, which is shown in a dialog of another type. It still has to
    // take the waiting dialog's place.
    testMail->outcome = [] { throw SecurityProtocolError(); };
    foreign = startTest();
    ASSERT_TRUE(foreign);
    testMail->release();
    ASSERT_TRUE(waitUntil([&] { return topDialog<EmailErrorPopupCore>() != nullptr; }));
    EXPECT_EQ(topDialog<EmailErrorPopupCore>()->titleLabel()->text(), "Falha no protocolo de negociação de segurança");
    // Still two: the waiting dialog is gone and the foreign one was left alone. Three would mean
    // the error was merely put on top.
    EXPECT_EQ(dialogs()->routes().size(), 2);
    EXPECT_EQ(dialogs()->routes().first()->content(), foreign);
    EXPECT_EQ(one()->serverField()->text(), "smtp.my-company.com"); // the form keeps the tested values
}

TEST_F(PageFixture, TheStepperReachesTheAlertsOnlyWithARecordAndTheSwitchOn)
{
    open();
    EmailServerStepperComponent *stepper = page->stepper();
    struct Case {
        bool stored;
        bool on;
        bool reachable;
    };
    EXPECT_FALSE(stepper->secondReachable()); // nothing stored, off
    // The hand over both steps, reachable or not.
    EXPECT_EQ(stepper->firstStep()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(stepper->secondStep()->cursor().shape(), Qt::PointingHandCursor);
    // The marker can be clicked and shows the hand cursor, yet the page has to stay on the form.
    click(stepper->secondStep());
    settle();
    EXPECT_EQ(page->shownStep(), 0);
    tapSwitch(); // on, nothing stored
    // The switch by itself is not enough, a stored record is needed too. After the save below both
    // conditions hold.
    EXPECT_FALSE(stepper->secondReachable());

    // The first save stores the record and the flag and moves on, with a toast.
    fillForm();
    click(one()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 1; }));
    EXPECT_EQ(toast(), "Configurações salvas com sucesso.");
    EXPECT_TRUE(secure->contains(QString(StorageKeys::emailServer)));
    EXPECT_EQ(prefs->value(QString(StorageKeys::emailAlertsEnabled)), QVariant(true));
    EXPECT_TRUE(stepper->secondReachable());

    // Back to the first step: the view loads the stored record anew.
    click(stepper->firstStep());
    // The form view is not there while the alert step is shown, so the wait also checks that it
    // exists again before its fields are read.
    ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 0 && one(); }));
    settle();
    EXPECT_EQ(one()->serverField()->text(), "smtp.my-company.com");
    EXPECT_EQ(one()->recipients()->emails(), QStringList{"bia@my-company.com"});
    // The save's toast floats over the stepper until it has gone.
    ASSERT_TRUE(waitUntil([&] { return dialogs()->currentToast() == nullptr; }));
    click(stepper->secondStep());
    ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 1; }));
}

TEST_F(PageFixture, SwitchingOffAsksFirstAndCancelSendsNothing)
{
    // Record and flag are written before open(), so the page begins in the state of a finished
    // setup with the switch on.
    storeEmailServerRecord(*secure);
    prefs->put(QString(StorageKeys::emailAlertsEnabled), true);
    open();
    // The server text appears once the stored settings have been loaded; the second step is not
    // reachable before that.
    ASSERT_TRUE(waitUntil([&] { return one()->serverField()->text() == "smtp.my-company.com"; }));
    openAlertStep();

    tapSwitch();
    auto *ask = topDialog<PopupCore>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->titleLabel()->text(), "Deseja desabilitar a funcionalidade?");
    click(ask->secondaryButton()); // "Cancelar"
    settle();
    EXPECT_FALSE(dialogs()->canPop());
    // The question by itself changes nothing: the flag is still true and the step is still the
    // second one.
    EXPECT_EQ(prefs->value(QString(StorageKeys::emailAlertsEnabled)), QVariant(true));
    EXPECT_EQ(page->shownStep(), 1);
    // The columns still work after the cancelled question.
    click(page->stepTwo()->selectAllButton());
    settle();
    // Slot 8 is the last of the nine, so a card there shows that the selection reached the end of
    // the column.
    EXPECT_TRUE(page->stepTwo()->chooser()->card(true, 8));

    tapSwitch();
    click(topDialog<PopupCore>()->primaryButton()); // "Desabilitar"
    ASSERT_TRUE(waitUntil([&] { return page->shownStep() == 0 && one(); }));
    settle();
    EXPECT_FALSE(dialogs()->canPop());
    // The flag is stored as false and not removed, so the choice to switch off is remembered.
    EXPECT_EQ(prefs->value(QString(StorageKeys::emailAlertsEnabled)), QVariant(false));
    EXPECT_TRUE(one()->serverField()->text().isEmpty());
    EXPECT_FALSE(one()->serverField()->isEnabled());
    // The form is empty, but the record is still stored, which lets switching on again bring the
    // settings back.
    EXPECT_TRUE(secure->contains(QString(StorageKeys::emailServer)));
}

TEST_F(PageFixture, TheAlertStepShowsTheColumnsAndSavesThem)
{
    storeEmailServerRecord(*secure);
    prefs->put(QString(StorageKeys::emailAlertsEnabled), true);
    open(1920);
    openAlertStep();
    AlertChooserCore *chooser = page->stepTwo()->chooser();
    // The size for this width; the narrow window in the last test gives 308 by 232.
    EXPECT_EQ(chooser->box(false)->size(), QSize(484, 360));
    EXPECT_TRUE(chooser->showsEmptyText());
    // The first argument picks the column, false for the available alerts and true for the
    // selected ones; the second is the slot. The result is null where the slot has no card.
    AlertCardCore *grid = chooser->card(false, 0);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->props().title, "Rede elétrica");
    EXPECT_EQ(grid->props().itemCount, 6);
    AlertCardCore *readOnly = chooser->card(false, 6);
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->props().readOnly);

    // The card's icon moves it right, ticking all its sub-alerts.
    // The cards slide into their column first.
    auto *category = grid->findChild<IconButton *>(QStringLiteral("alertCategory"));
    // The click is aimed at the icon's current position, so it must have stopped moving.
    ASSERT_TRUE(waitUntilStill(category));
    click(category);
    settle();
    // The alert changes columns but not slots: slot 0 is now empty on the left and filled on the
    // right.
    EXPECT_FALSE(chooser->card(false, 0));
    AlertCardCore *selected = chooser->card(true, 0);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->props().itemValues, QList<bool>(6, true));
    EXPECT_FALSE(chooser->showsEmptyText());
    // Opened once it has slid in, the card's second box unticks that
    // sub-alert.
    ASSERT_TRUE(waitUntilStill(selected));
    click(selected, QPoint(200, AlertCardCore::kMargin + 20));
    ASSERT_TRUE(waitUntil([&] {
        // Three conditions, because each can hold too early. The card may count as expanded before
        // it has grown, and its height may equal the target while both are still the collapsed
        // height. The last comparison rules that out.
        return selected->isExpanded() && selected->cardHeight() == selected->targetHeight()
            && selected->cardHeight() > AlertCardCore::collapsedHeight(WidthTier::wide);
    }, std::chrono::seconds(5)));
    const auto boxes = selected->findChildren<CheckboxWithLabelCore *>();
    ASSERT_EQ(boxes.size(), 6);
    // Clicks near the left edge at half height, where the box is, not in the middle of a wide
    // label.
    click(boxes[1], QPoint(5, boxes[1]->height() / 2));
    settle();
    // The card is asked for again and not reused, since a change of the columns may have put
    // another widget in its place.
    ASSERT_TRUE(chooser->card(true, 0));
    EXPECT_EQ(chooser->card(true, 0)->props().itemValues, (QList<bool>{true, false, true, true, true, true}));

    click(page->stepTwo()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return toast().contains("Alertas de e-mail configurados com sucesso!"); }));
    EXPECT_EQ(prefs->value("email_selected_alerts").toStringList(), QStringList{"powerGrid"});
    // Six sub-alerts less the unticked second one leave five fields, stored in the order of the
    // card.
    EXPECT_EQ(prefs->value("email_selected_fields").toStringList(),
              (QStringList{"gridFailure", "inputVoltage", "frequency", "power", "overload"}));
    EXPECT_EQ(page->shownStep(), 1);

    // The two clicks follow each other without a pause, so the clearing has to work on the result
    // of the selection and not on the columns shown before it.
    click(page->stepTwo()->selectAllButton());
    click(page->stepTwo()->clearButton());
    settle();
    EXPECT_TRUE(chooser->showsEmptyText());
    for (int slot = 0; slot < 9; ++slot) {
        AlertCardCore *card = chooser->card(false, slot);
        ASSERT_TRUE(card) << "no card in slot " << slot;
        // Clearing brings all nine cards back and also unticks their sub-alerts, so a card
        // selected earlier keeps no leftovers.
        EXPECT_FALSE(card->props().itemValues.contains(true));
    }
}

TEST_F(PageFixture, ALoadFailureShowsItsToast)
{
    // An entry that cannot be read as a list of ticks. It has to be stored before the page opens.
    prefs->put("email_selected_alert_messages", QStringList{"broken"});
    storeEmailServerRecord(*secure);
    prefs->put(QString(StorageKeys::emailAlertsEnabled), true);
    open(800);
    // Clicked directly, because openAlertStep() waits for a finished load and would run into its
    // time limit here.
    click(page->stepper()->secondStep());
    ASSERT_TRUE(waitUntil([&] { return toast().contains("Falha ao carregar alertas"); }));
    // The view must not pass for loaded after a failure, though the chooser is there with nothing
    // selected.
    EXPECT_FALSE(page->stepTwo()->loaded());
    EXPECT_TRUE(page->stepTwo()->chooser()->showsEmptyText());
    EXPECT_EQ(page->stepTwo()->chooser()->box(true)->size(), QSize(308, 232));
}
