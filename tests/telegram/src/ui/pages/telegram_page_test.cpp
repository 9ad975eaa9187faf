/*
 * Drives the Telegram page as a user would, with a fake Bot API behind it and real widgets in a
 * test host. Clicks and typed text go through the page to the rig's bloc, whose state the tests
 * wait for before they look at dialogs, toasts, the bot list and what the stores hold. The fixture
 * holds the rig, the host and helpers that find the current step or popup. Anything to be found at
 * load time, such as stored bots, has to be in place before the page is opened. Two tests replace
 * the rig's secure store with a keyring, and so must build the bloc again.
 */
#include "telegram/src/ui/pages/telegram_page.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/url_opener.h"
#include "support/close_dialogs.h"
#include "support/kit_host.h"
#include "support/page_probe.h"
#include "support/wait_for_task.h"
#include "support/telegram_fixture.h"
#include "support/wait_until.h"
#include "support/wait_until_still.h"
#include "telegram/src/ui/components/bot_list_component.h"
#include "telegram/src/ui/components/create_bots_component.h"
#include "telegram/src/ui/components/telegram_stepper_component.h"
#include "telegram/src/ui/views/telegram_step_one_view.h"
#include "telegram/src/ui/views/telegram_step_two_view.h"
#include "telegram/src/ui/widgets/bot_card_widget.h"
#include "telegram/src/ui/widgets/tutorial_telegram_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Telegram;
using Reply = FakeBotApi::Reply;

namespace {

// Stands in for the opener the page is given: it keeps the URLs in the order asked for and reports
// success, so no browser starts during a test.
class RecordingUrlOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return true;
    }
};

// Shared ground for the page tests. The bloc belongs to the rig, not to the page, so a test can
// delete the page and still question the bloc and the stores. The page pointer is a QPointer
// because the host, or the test itself, may destroy the page while the fixture lives.
struct TelegramPageTest : ::testing::Test {
    TelegramRig rig;
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<KitHost> host;
    QPointer<TelegramPage> page;

    // Builds host and page, then waits for a load that ends in SuccessTelegramState. A test that
    // expects the load to fail can't use this and must build the host itself. Stored bots and
    // preferences have to be set before the call. The ASSERT macros need a void function, which is
    // why this helper and the ones below return nothing.
    void open(int width = 1280)
    {
        host = std::make_unique<KitHost>(width, true, 900);
        page = host->add(new TelegramPage(rig.bloc, opener));
        ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<SuccessTelegramState>(); }));
        settle();
    }
    // Takes the widgets down while the rig and the opener they work with still exist.
    void TearDown() override { host.reset(); }
    // Runs the event loop for a short fixed time, so that queued events and the widget updates
    // they cause are done before the next check. Results that take longer are awaited with
    // waitUntil instead.
    static void settle() { pumpEvents(40ms); }

    CreateBotsComponent *card() const { return page->createBots(); }
    TelegramStepOneView *one() const { return card()->stepOne(); }
    // Null while the bot step is not the one shown, so tests wait for it to become non-null as the
    // sign that the step has changed.
    TelegramStepTwoView *two() const { return card()->stepTwo(); }
    DialogHost *dialogs() const { return DialogHost::of(page); }
    // A closed route can still be on the host's list for a while, so a closed top route counts as
    // no popup. The result is also null when the top route shows something other than a PopupCore.
    PopupCore *topPopup() const
    {
        DialogRoute *top = dialogs()->top();
        return top && !top->isClosed() ? qobject_cast<PopupCore *>(top->content()) : nullptr;
    }
    // Counts routes not yet closed, leaving out those that are closed but still listed. This is
    // how a test tells that one dialog took another's place instead of lying over it.
    int openRoutes() const
    {
        int open = 0;
        for (DialogRoute *route : dialogs()->routes())
            open += route->isClosed() ? 0 : 1;
        return open;
    }
    // Gives an empty string when no popup is open, so a title comparison fails with a readable
    // message instead of reading through a null pointer.
    QString topTitle() const { return topPopup() ? topPopup()->titleLabel()->text() : QString(); }
    QString toast() const { return shownToast(dialogs()); }
    static void click(QWidget *widget)
    {
        ASSERT_TRUE(widget);
        pointerClick(widget);
        settle();
    }
    static void type(TextFieldCore *field, const QString &text)
    {
        clearAndType(field, text);
        settle();
    }
    // A click on the switch's track, once the card stands still.
    void tapSwitch()
    {
        QWidget *track = card()->enabledSwitch()->track();
        ASSERT_TRUE(waitUntilStill(track));
        pointerClick(track);
        settle();
    }
    // Expects alerts to be off: a tap while they are on asks for confirmation and leaves the model
    // unchanged, and the wait would then prove nothing.
    void switchOn()
    {
        tapSwitch();
        ASSERT_TRUE(waitUntil([&] { return rig.bloc->model().isEnabled; }));
        settle();
    }
    // To the bot step with alerts on and one alert chosen.
    void toBots()
    {
        switchOn();
        // The choice goes straight to the bloc, without the chooser. It must come before the click
        // below, because the save button stays disabled until an alert is chosen.
        rig.bloc->add<ToggleAlertEvent>(0, true);
        settle();
        click(one()->saveButton());
        ASSERT_TRUE(waitUntil([&] { return two() != nullptr; }));
        settle();
    }
    // Types the credentials of the numbered test bot. An empty username means the bot's own;
    // another one can be given to pair a valid token with a name that doesn't match it. The token
    // is the numbered bot's in either case.
    void fill(int bot, const QString &username = {})
    {
        type(two()->usernameField(), username.isEmpty() ? telegramBot(bot).chat.username : username);
        type(two()->tokenField(), telegramToken(bot));
    }
};

} // namespace

TEST_F(TelegramPageTest, AlertsOffLeaveOnlyClearRemoveAndTheSwitchActive)
{
    open();
    EXPECT_EQ(card()->enabledSwitch()->props().label, "Habilitar avisos por Telegram");
    EXPECT_FALSE(card()->enabledSwitch()->props().value);
    ASSERT_TRUE(one());
    EXPECT_TRUE(one()->loaded());
    EXPECT_TRUE(one()->clearButton()->props().enabled);
    EXPECT_FALSE(one()->selectAllButton()->props().enabled);
    EXPECT_FALSE(one()->saveButton()->props().enabled);
    // The add icons and the second header do nothing while off.
    one()->chooser()->props().onToggleAlert(0, true);
    // Steps count from zero, so the value 0 below means the alert step is still shown after this
    // click.
    click(card()->stepper()->secondStep());
    EXPECT_EQ(rig.bloc->state()->step, 0);
    EXPECT_FALSE(rig.bloc->state()->columns.hasSelection());

    switchOn();
    EXPECT_TRUE(one()->selectAllButton()->props().enabled);
    EXPECT_FALSE(one()->saveButton()->props().enabled); // nothing chosen yet
    // Calls the handler the chooser was given, the same path as before the switch was on; now the
    // choice gets through and enables saving.
    one()->chooser()->props().onToggleAlert(0, true);
    settle();
    EXPECT_TRUE(one()->saveButton()->props().enabled);
    // With alerts on and one chosen, the header leads to the bot step by itself, without a click
    // on the save button.
    click(card()->stepper()->secondStep());
    ASSERT_TRUE(waitUntil([&] { return two() != nullptr; }));
    EXPECT_TRUE(two()->usernameField()->props().enabled);
}

TEST_F(TelegramPageTest, TheBotStepFormAndItsCode)
{
    open();
    toBots();
    // The code in the instruction line and the one in the link must be the same, since the bot's
    // chat is recognised by it; both are compared with this value.
    const QString code = rig.bloc->startCode();
    EXPECT_EQ(two()->codeLine()->text(),
              "Envie o código " + code + " ao seu bot, ou abra o link, e depois clique em Adicionar Bot");
    EXPECT_FALSE(two()->addButton()->props().enabled);
    type(two()->usernameField(), "my_bot");
    EXPECT_FALSE(two()->addButton()->props().enabled);
    EXPECT_EQ(two()->startLink()->property("address").toString(), "https://t.me/my_bot?start=" + code);
    // The token is masked, and an ill-formed one sends nothing.
    for (const QString &bad : {QString("123:abc"), telegramToken(1) + "x", "1234567:" + QString(35, 'a'),
                               "12345678:" + QString(34, 'a') + "!"}) {
        // The form of the token is checked on the click, not while typing: the add button is
        // enabled as soon as both fields hold text. The third sample has 7 digits, a colon and 35
        // letters, 43 characters in all; the fourth has 8 digits, a colon, 34 letters and a final
        // "!", 44 in all. Both are refused.
        type(two()->tokenField(), bad);
        EXPECT_TRUE(two()->tokenField()->textHidden());
        ASSERT_TRUE(two()->addButton()->props().enabled);
        click(two()->addButton());
        EXPECT_EQ(two()->tokenField()->errorText(), std::optional<QString>("Token inválido")) << bad.toStdString();
    }
    EXPECT_LE(two()->tokenField()->text().size(), 46);
    // The form check comes before any request, so after four refused tokens the fake has seen no
    // call and the bloc has not begun a creation.
    EXPECT_TRUE(rig.api.calls().isEmpty());
    EXPECT_FALSE(rig.bloc->isCreating());

    // The links open through the opener.
    emit two()->botFatherLink()->linkActivated(two()->botFatherLink()->property("address").toString());
    emit two()->startLink()->linkActivated(two()->startLink()->property("address").toString());
    settle();
    // The opener appends, so index 0 is the first link activated and index 1 the second.
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(opener->opened[0].host(), "web.telegram.org");
    EXPECT_EQ(opener->opened[1], QUrl("https://t.me/my_bot?start=" + code));

    // "Limpar" keeps what was typed.
    type(two()->tokenField(), telegramToken(1));
    click(two()->clearButton());
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<SuccessTelegramState>(); }));
    settle();
    EXPECT_EQ(two()->usernameField()->text(), "my_bot");
    EXPECT_EQ(two()->tokenField()->text(), telegramToken(1));
}

TEST_F(TelegramPageTest, ACreationAndEachErrorShowItsDialog)
{
    open();
    toBots();
    struct Case {
        const char *name;
        // Prepares the fake for one outcome. It runs after the reset, which would otherwise wipe
        // what it set up.
        std::function<void()> script;
        QString username;
        QString title;
    };
    // Each row stops the creation at a later or different point. With no bot registered the token
    // is unknown. "Bot1_bot" against the registered "bot1_bot" shows that the username is compared
    // with regard to case. A bot added without a message has no chat carrying the start code. A
    // dropped getMe reply counts as a failed connection, not as a bad token.
    const QList<Case> cases{
        {"token", [] {}, {}, "Token inválido!"},
        {"username", [&] { rig.botReady(1); }, "Bot1_bot", "O username do bot é inválido!"},
        {"not started", [&] { rig.api.addBot(telegramToken(1), telegramBot(1).chat.username); }, {},
         "Falha na conexão com o bot!"},
        {"connection", [&] { rig.api.override("getMe", Reply{.drop = true}); }, {},
         "Falha na conexão com o Telegram!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.api.reset();
        c.script();
        fill(1, c.username);
        click(two()->addButton());
        // The rows end in different error states, so the wait is for the end of the creation,
        // whichever state that brings.
        ASSERT_TRUE(waitUntil([&] { return !rig.bloc->isCreating(); }));
        settle();
        EXPECT_EQ(topTitle(), c.title);
        EXPECT_EQ(openRoutes(), 1); // the progress dialog went
        EXPECT_TRUE(two()->addButton()->props().enabled);
        click(topPopup()->closeButton());
        // The popup lies over the page; it needs time to go before the next row types and clicks
        // underneath it.
        pumpEvents(300ms);
    }

    // The progress dialog, then the toast; the progress dialog stays.
    rig.api.reset();
    rig.botReady(1);
    // Holds the creation open long enough to be seen: the click settles for 40 ms, so with a 300
    // ms answer the progress title and the disabled button are checked while it still runs.
    rig.api.delay("getUpdates", 300);
    fill(1);
    click(two()->addButton());
    EXPECT_EQ(topTitle(), "Adicionando o bot ao sistema...");
    EXPECT_FALSE(two()->addButton()->props().enabled);
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotConnectionSuccess>(); }));
    settle();
    EXPECT_EQ(toast(), "Bot criado e adicionado com sucesso!");
    EXPECT_EQ(topTitle(), "Adicionando o bot ao sistema...");
    ASSERT_EQ(page->botList()->cards().size(), 1);
    EXPECT_EQ(page->botList()->cards()[0]->text(), "bot1_bot");

    // The same bot again, once the progress dialog over the page is closed.
    EXPECT_EQ(closeDialogs(dialogs()), QStringList{"Adicionando o bot ao sistema..."});
    // The form still holds bot 1 after the success, so this click sends the same username and
    // token again.
    click(two()->addButton());
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotAlreadyExistsError>(); }));
    settle();
    EXPECT_EQ(topTitle(), "Este bot já foi adicionado à listagem!");
    EXPECT_EQ(openRoutes(), 1);
}

TEST_F(TelegramPageTest, RetryAfterAChatNotStartedSendsTheSameBot)
{
    open();
    toBots();
    rig.api.addBot(telegramToken(2), telegramBot(2).chat.username);
    fill(2);
    click(two()->addButton());
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotChatNotStartedError>(); }));
    settle();
    ASSERT_EQ(topTitle(), "Falha na conexão com o bot!");
    // The user sends the code now, and changes the form meanwhile.
    rig.api.addMessage(telegramToken(2), 88, rig.bloc->startCode());
    // Changing the field behind the dialog shows that a retry repeats the bot first sent and
    // doesn't read the form again. Had it done so, "other" would not match the registered
    // username.
    type(two()->usernameField(), "other");
    click(topPopup()->primaryButton()); // "Tentar novamente"
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotConnectionSuccess>(); }));
    EXPECT_EQ(rig.bloc->model().bots, (QList<BotModel>{telegramBot(2, 88)}));
}

TEST_F(TelegramPageTest, DeleteFromTheAlertStepAndUndo)
{
    rig.store({telegramBot(1), telegramBot(2), telegramBot(3)});
    open();
    ASSERT_EQ(page->botList()->cards().size(), 3);
    ASSERT_TRUE(one());
    click(page->botList()->cards()[1]->deleteButton());
    // The bot step comes with the confirmation; "Cancelar" leaves it.
    EXPECT_TRUE(two());
    EXPECT_EQ(topTitle(), "Deseja deletar este bot?");
    click(topPopup()->secondaryButton());
    pumpEvents(300ms);
    EXPECT_TRUE(two());
    EXPECT_EQ(page->botList()->cards().size(), 3);

    click(page->botList()->cards()[1]->deleteButton());
    click(topPopup()->primaryButton()); // "Deletar"
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotDeletedState>(); }));
    settle();
    EXPECT_EQ(toast(), "Bot deletado com sucesso!");
    EXPECT_EQ(page->botList()->cards().size(), 2);
    // Compares the stored texts as well as the cards, so a deletion that changed the list on
    // screen alone would fail here.
    EXPECT_EQ(rig.storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(3)}));
    dialogs()->currentToast()->props().action();
    // Undo also returns to the alert step, where the deletion began, hence the wait for one()
    // along with the state.
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<SuccessTelegramState>() && one(); }));
    settle();
    ASSERT_EQ(page->botList()->cards().size(), 3);
    // The bot comes back at index 1, between the other two, rather than at the end; the stored
    // order below must agree.
    EXPECT_EQ(page->botList()->cards()[1]->text(), "bot2_bot");
    EXPECT_EQ(rig.storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2), telegramBot(3)}));
}

TEST_F(TelegramPageTest, UndoDoesNothingOnceThePageIsGone)
{
    rig.store({telegramBot(1), telegramBot(2)});
    open();
    // Sent to the bloc directly, which skips the confirmation dialog; the page still answers the
    // new state with its toast.
    rig.bloc->add<DeleteBotEvent>(0);
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotDeletedState>(); }));
    settle();
    auto *snack = dialogs()->currentToast();
    ASSERT_TRUE(snack);
    // Copied out of the toast, because the action is called after the page is deleted and the
    // toast itself may be gone by then.
    const std::function<void()> undo = snack->props().action;
    delete page.data();
    rig.bloc->close(); // as the route's module does when the route is left
    settle();
    EXPECT_TRUE(rig.bloc->isClosed());
    undo();
    // Nothing should happen, and that can't be waited for, so events run for a fixed 200 ms before
    // the store is checked for an unwanted write.
    pumpEvents(200ms);
    EXPECT_EQ(rig.storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(2)}));
}

TEST_F(TelegramPageTest, ThePageClosesOnlyItsOwnDialog)
{
    open();
    toBots();
    // The tutorial first, while nothing covers its button.
    click(two()->tutorialButton());
    QPointer<DialogRoute> tutorial = two()->tutorialDialog();
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(tutorial->options().barrierDismissible);
    // A dialog someone else opened stays when a state asks to close "the
    // open dialog".
    auto *foreign = new PopupCore({.title = QStringLiteral("Outro"), .primaryText = QStringLiteral("Ok")});
    // Shown on the host's page rather than on the Telegram page, so it is not among the dialogs
    // the Telegram page may close.
    QPointer<DialogRoute> other = showDialog(host->page(), foreign);
    fill(5);
    // Added to the bloc because the foreign dialog covers the add button. The fake has no bot 5,
    // so the creation ends in a token error.
    rig.bloc->add<CreateBotEvent>(telegramBot(5).chat.username, telegramToken(5));
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotTokenError>(); }));
    settle();
    EXPECT_TRUE(other && !other->isClosed());
    EXPECT_EQ(topTitle(), "Token inválido!");
    // The switch-off confirmation, and the tutorial, are closed with the page.
    QPointer<DialogRoute> own = card()->openDialog();
    ASSERT_TRUE(own);
    delete page.data();
    settle();
    // A dialog that was closed may already be deleted, which empties the QPointer; both cases
    // count as closed. The foreign dialog must pass the opposite test, still existing and still
    // open.
    EXPECT_TRUE(!own || own->isClosed());
    EXPECT_TRUE(!tutorial || tutorial->isClosed());
    EXPECT_TRUE(other && !other->isClosed());
}

TEST_F(TelegramPageTest, TheSwitchAsksBeforeSwitchingOff)
{
    open();
    switchOn();
    tapSwitch();
    settle();
    ASSERT_EQ(topTitle(), "Deseja desabilitar a funcionalidade?");
    EXPECT_FALSE(dialogs()->top()->options().barrierDismissible);
    click(topPopup()->secondaryButton()); // "Cancelar"
    pumpEvents(300ms);
    EXPECT_TRUE(rig.bloc->model().isEnabled);
    tapSwitch();
    settle();
    click(topPopup()->primaryButton()); // "Desabilitar"
    ASSERT_TRUE(waitUntil([&] { return !rig.bloc->model().isEnabled; }));
    // The model alone could change without being saved, so the stored preference is checked too.
    EXPECT_EQ(rig.prefs->value(QString(StorageKeys::isTelegramEnabled)), QVariant(false));

    // A failed save: the toast, and the switch as it was.
    rig.prefs->failWrites = true;
    // Alerts are off here, and switching on asks nothing, so this tap leads straight to the
    // failing save.
    tapSwitch();
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<ErrorTelegramState>(); }));
    settle();
    EXPECT_EQ(toast(), "Erro ao salvar as configurações, por favor tente novamente.");
    EXPECT_FALSE(card()->enabledSwitch()->props().value);
}

TEST_F(TelegramPageTest, TheListStandsBesideTheCardFrom1400)
{
    for (int width : {1280, 1400, 1920}) {
        // 1400 is the first width with the list beside the card; 1280 lies below the limit and
        // 1920 above it.
        open(width);
        EXPECT_EQ(page->sideBySide(), width >= 1400) << width;
        // Card and list are both mapped to the page's coordinates, as their own positions are
        // relative to their parents and could not be compared.
        const QRect cardRect(card()->mapTo(page, QPoint()), card()->size());
        const QRect listRect(page->botList()->mapTo(page, QPoint()), page->botList()->size());
        if (width >= 1400)
            EXPECT_GT(listRect.left(), cardRect.right()) << width;
        else
            EXPECT_GT(listRect.top(), cardRect.bottom()) << width;
        EXPECT_TRUE(page->botList()->showsEmpty());
        // Needed before the next round: open() builds the new host before its assignment destroys
        // the old one, and two pages would then share the bloc for a moment.
        host.reset();
    }
}

TEST_F(TelegramPageTest, AFailedLoadNeverWritesOverTheStoredBots)
{
    // Two bots in the keyring; one stored text of the alert choice damaged,
    // so the page loads nothing.
    const QString key = QString(StorageKeys::telegramBotList);
    // A random service name keeps the test's entries apart from those of the application and of
    // other runs. The entry is removed at the end, since the keyring outlives the process.
    const QString service = QStringLiteral("vantelo-test-%1").arg(QRandomGenerator::system()->generate());
    auto keyring = std::make_shared<SecureStorage>(service);
    const QStringList stored = SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2)});
    waitForTask(keyring->setList(key, stored));
    QStringList flags(9, QStringLiteral("[true]"));
    // Cuts the fourth of nine texts short so that it can't be parsed; the other eight stay valid.
    flags[3] = QStringLiteral("[tr");
    const QString flagsKey = AlertStorageKeys::telegram().selectedAlertMessages;
    rig.prefs->put(flagsKey, flags);
    rig.secureStore = keyring;
    rig.bloc->close();
    // The bloc is made again after the store is replaced, so that it works with the keyring; the
    // old one is closed first.
    rig.bloc = rig.make();
    host = std::make_unique<KitHost>(1280, true, 900);
    page = host->add(new TelegramPage(rig.bloc, opener));
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<ErrorTelegramState>(); }));
    settle();
    EXPECT_EQ(toast(), LoadTelegramServiceImpl::kLoadError);
    // The two stored bots are readable, yet none is shown: a failure in the alert choice fails the
    // whole load.
    EXPECT_TRUE(page->botList()->cards().isEmpty());

    // "Salvar e continuar" stores no choice over the one not read, and says so.
    switchOn();
    rig.bloc->add<ToggleAlertEvent>(0, true);
    settle();
    click(one()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return toast() == TelegramBloc::kAlertsNotSaved; }));
    // The damaged texts are still there unchanged, "[tr" included, although the page goes on to
    // the bot step.
    EXPECT_EQ(rig.prefs->value(flagsKey).toStringList(), flags);

    // A bot added now and deleted again: the two stored before stay.
    ASSERT_TRUE(waitUntil([&] { return two() != nullptr; }));
    rig.botReady(3);
    fill(3);
    click(two()->addButton());
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotConnectionSuccess>(); }));
    settle();
    ASSERT_EQ(page->botList()->cards().size(), 1);
    EXPECT_EQ(closeDialogs(dialogs()), QStringList{"Adicionando o bot ao sistema..."});
    click(page->botList()->cards()[0]->deleteButton());
    ASSERT_TRUE(waitUntil([&] { return topTitle() == QStringLiteral("Deseja deletar este bot?"); }));
    click(topPopup()->primaryButton());
    ASSERT_TRUE(waitUntil([&] { return rig.bloc->stateIs<BotDeletedState>(); }));
    settle();
    EXPECT_TRUE(page->botList()->cards().isEmpty());
    // A second storage object on the same service reads what the keyring really holds, apart from
    // anything the first object might keep. The list must equal the two bots stored at the start,
    // with no trace of bot 3.
    SecureStorage again(service);
    EXPECT_EQ(waitForTask(again.getList(key)), std::optional<QStringList>(stored));
    waitForTask(again.remove(key));
}

TEST_F(TelegramPageTest, ADamagedStoredBotCostsThatBotAloneAndTheUserGoesOn)
{
    // In the keyring, three bot texts, the middle one damaged; alerts on,
    // "Rede elétrica" chosen.
    const QString key = QString(StorageKeys::telegramBotList);
    const QString service = QStringLiteral("vantelo-test-%1").arg(QRandomGenerator::system()->generate());
    auto keyring = std::make_shared<SecureStorage>(service);
    QStringList texts = SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2)});
    // A text that breaks off after the "chat" key, placed between two good ones, so the test also
    // shows that reading goes on past the damaged entry.
    texts.insert(1, QStringLiteral("{\"token\": \"%1\", \"chat\": ").arg(telegramToken(9)));
    waitForTask(keyring->setList(key, texts));
    rig.prefs->put(QString(StorageKeys::isTelegramEnabled), true);
    rig.prefs->put(AlertStorageKeys::telegram().selectedAlerts, QStringList{QStringLiteral("powerGrid")});
    rig.prefs->put(AlertStorageKeys::telegram().selectedAlertMessages,
                   QStringList(9, QStringLiteral("[true,true,true,true,true,true]")));
    rig.secureStore = keyring;
    rig.bloc->close();
    rig.bloc = rig.make();
    // open() works here because a damaged bot text still ends in SuccessTelegramState, unlike the
    // damaged alert choice in the test before.
    open();

    // What was read is shown, and the toast says what was not.
    ASSERT_TRUE(waitUntil([&] { return toast() == LoadTelegramServiceImpl::kDamagedBots; }))
        << "toast: " << toast().toStdString();
    EXPECT_TRUE(card()->enabledSwitch()->props().value);
    ASSERT_EQ(page->botList()->cards().size(), 2);
    EXPECT_EQ(page->botList()->cards()[0]->text(), "bot1_bot");
    EXPECT_EQ(page->botList()->cards()[1]->text(), "bot2_bot");
    ASSERT_TRUE(one());
    EXPECT_TRUE(one()->loaded());
    EXPECT_TRUE(one()->chooser()->props().columns.hasSelection());

    // The choice is stored as it stands.
    ASSERT_TRUE(one()->saveButton()->props().enabled);
    click(one()->saveButton());
    ASSERT_TRUE(waitUntil([&] { return two() != nullptr; }));
    settle();
    EXPECT_NE(toast(), TelegramBloc::kAlertsNotSaved);
    EXPECT_EQ(rig.prefs->value(AlertStorageKeys::telegram().selectedAlerts).toStringList(),
              QStringList{QStringLiteral("powerGrid")});

    // A new bot is verified against the Bot API and stored after the two
    // read; the damaged text goes with that write.
    rig.botReady(3);
    fill(3);
    click(two()->addButton());
    // Waits for the end of the creation rather than for success, so that on a failure the check
    // below can print the title of the error dialog.
    ASSERT_TRUE(waitUntil([&] { return !rig.bloc->isCreating(); }));
    settle();
    EXPECT_TRUE(rig.bloc->stateIs<BotConnectionSuccess>()) << topTitle().toStdString();
    EXPECT_FALSE(rig.api.callsOf(QStringLiteral("getMe")).isEmpty());
    EXPECT_EQ(page->botList()->cards().size(), 3);
    EXPECT_EQ(rig.prefs->value(QString(StorageKeys::isTelegramEnabled)), QVariant(true));
    SecureStorage again(service);
    // The new list is the bots read plus the new one, in the order 1, 2, 3. The write replaces the
    // whole list, which is why the damaged entry is no longer in it.
    EXPECT_EQ(waitForTask(again.getList(key)),
              std::optional<QStringList>(SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2), telegramBot(3)})));
    waitForTask(again.remove(key));
}
