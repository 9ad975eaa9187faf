/*
 * Drives the Telegram bloc with events and checks the states it emits, the texts it stores and the
 * calls it makes to a fake bot API. A rig holds the bloc with its preferences, its secure store
 * and that API, and the fixture records each state change so that a test can check the whole
 * sequence after an event. Tests script the stores and the API first, then send an event and wait
 * for a state. Most load the settings before anything else, because the bloc starts with empty
 * columns and no bots. Failures are forced through switches on the stores and overridden replies.
 */
#include "telegram/src/injector/blocs/telegram_bloc.h"

#include "app/utils/alerts/alert_decorators.h"
#include "support/telegram_fixture.h"
#include "support/wait_until.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Telegram;
using Reply = FakeBotApi::Reply;

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE
inline void PrintTo(const BotModel &bot, std::ostream *os) { *os << bot.toJsonText().toStdString(); }

namespace {

// Ties a rig to a log of the bloc's states. The log follows the bloc that existed when `follow`
// ran, so a test that replaces `rig` must call `follow` again or it will record nothing from the
// new one.
struct TelegramBlocTest : ::testing::Test {
    std::unique_ptr<TelegramRig> rig = std::make_unique<TelegramRig>();
    // Shared ownership keeps a state alive after the bloc has moved on, which is what lets
    // `sendUntil` return a plain pointer into this list.
    QList<std::shared_ptr<const TelegramState>> states;

    TelegramBlocTest() { follow(); }
    void follow()
    {
        QObject::connect(rig->bloc.get(), &BlocBase::stateChanged, [this] { states.append(rig->bloc->state()); });
    }
    TelegramBloc &bloc() { return *rig->bloc; }

    template <typename E, typename... Args>
    void send(Args &&...args)
    {
        // Cleared before the event is added, so a state emitted while `add` is still running is
        // kept. Pointers from an earlier `sendUntil` may dangle from here on. Tests that need one
        // continuous log across two events call `bloc().add` directly for the second.
        states.clear();
        bloc().add<E>(std::forward<Args>(args)...);
    }
    // Sends, then waits for a new state of class S (held in `states` until
    // the next send).
    template <typename S, typename E, typename... Args>
    const S *sendUntil(Args &&...args)
    {
        send<E>(std::forward<Args>(args)...);
        // Stays null when no such state comes within ten seconds, so callers assert on the result.
        // The cast also accepts classes derived from S, and with several matches the last one
        // wins.
        const S *found = nullptr;
        waitUntil(
            [&] {
                for (const auto &state : states) {
                    if (const auto *s = dynamic_cast<const S *>(state.get()))
                        found = s;
                }
                return found != nullptr;
            },
            10s);
        return found;
    }
    void load()
    {
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument. A failed assertion here returns from `load` only; the calling test
        // goes on.
        ASSERT_TRUE((sendUntil<SuccessTelegramState, LoadTelegramSettingsEvent>()));
    }
    // The class names of the states since the last event.
    QStringList names() const
    {
        QStringList out;
        // GCC and Clang put the name's length before a class name at global scope:
        // "16CreatingBotState" becomes "CreatingBotState" once the leading digits are removed.
        for (const auto &state : states)
            out.append(QString::fromLatin1(typeid(*state).name()).remove(QRegularExpression("^[0-9]+")));
        return out;
    }
    QList<QString> tokens(const QList<BotModel> &bots) const
    {
        QList<QString> out;
        for (const BotModel &bot : bots)
            out.append(bot.token);
        return out;
    }
};

} // namespace

// Before the load the selected column is empty; afterwards both columns have nine entries. With
// nothing chosen, the left one holds the real alerts, all their sub-alerts off, and the right one
// placeholders recognised by an empty key.
TEST_F(TelegramBlocTest, NothingStored)
{
    EXPECT_TRUE(bloc().stateIs<InitialTelegramState>());
    EXPECT_EQ(bloc().state()->step, 0);
    EXPECT_TRUE(bloc().state()->selectedAlerts().isEmpty());
    load();
    const auto state = bloc().state();
    EXPECT_EQ(state->model, TelegramModel::empty());
    EXPECT_EQ(state->step, 0);
    ASSERT_EQ(state->nonSelectedAlerts().size(), 9);
    ASSERT_EQ(state->selectedAlerts().size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(state->nonSelectedAlerts()[i]->key().isEmpty());
        EXPECT_TRUE(state->selectedAlerts()[i]->key().isEmpty()); // placeholders
        for (const SubAlertModel &sub : state->nonSelectedAlerts()[i]->subAlerts())
            EXPECT_FALSE(sub.enabled);
    }
}

TEST_F(TelegramBlocTest, LoadFailures)
{
    // Reads that fail (no keyring answering).
    rig->secure->failReads = true;
    // The switch is stored as on and can be read, yet the error state must carry the empty model:
    // a load that fails on the bots does not pass on half of the settings.
    rig->prefs->put(QString(StorageKeys::isTelegramEnabled), true);
    const auto *error = sendUntil<ErrorTelegramState, LoadTelegramSettingsEvent>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Erro ao carregar dados da página, por favor tente novamente.");
    EXPECT_EQ(error->model, TelegramModel::empty());
    EXPECT_EQ(error->step, 0);
    EXPECT_EQ(error->selectedAlerts().size(), 9);
}

TEST_F(TelegramBlocTest, ADamagedStoredBotIsLeftOutOfTheLoadAndOfTheNextWrite)
{
    const QString key = QString(StorageKeys::telegramBotList);
    // Not a JSON object; an object without its chat; a truncated text.
    for (const char *damaged : {"{\"token\": 5", "{\"token\": \"5\"}", "[1]"}) {
        SCOPED_TRACE(damaged);
        // Each damaged text gets fresh stores and a fresh bloc, so the deletion made in one round
        // cannot affect the next.
        rig = std::make_unique<TelegramRig>();
        follow();
        QStringList texts = SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2), telegramBot(3)});
        // The stored order becomes bot 1, the damaged text, bot 2, bot 3. Placing it in the middle
        // shows that reading goes on after it.
        texts.insert(1, QString::fromUtf8(damaged));
        rig->secure->put(key, texts);
        rig->prefs->put(QString(StorageKeys::isTelegramEnabled), true);
        // "Rede elétrica" chosen, its sub-alerts on.
        rig->prefs->put(AlertStorageKeys::telegram().selectedAlerts, QStringList{"powerGrid"});
        // One text for each of the nine alerts, with a flag for each sub-alert.
        rig->prefs->put(AlertStorageKeys::telegram().selectedAlertMessages,
                        QStringList(9, QStringLiteral("[true,true,true,true,true,true]")));
        const auto *loaded = sendUntil<DamagedBotsTelegramState, LoadTelegramSettingsEvent>();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->message, LoadTelegramServiceImpl::kDamagedBots);
        EXPECT_EQ(loaded->model, (TelegramModel{true, {telegramBot(1), telegramBot(2), telegramBot(3)}}));
        EXPECT_TRUE(loaded->columns.hasSelection());
        EXPECT_TRUE(bloc().columnsLoaded());
        // The next write of the list keeps the bots read and drops the text
        // that no reader can take.
        ASSERT_TRUE((sendUntil<BotDeletedState, DeleteBotEvent>(2)));
        EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(2)}));
        // Read whole now: a plain success.
        ASSERT_TRUE((sendUntil<SuccessTelegramState, LoadTelegramSettingsEvent>()));
        EXPECT_FALSE(bloc().stateIs<DamagedBotsTelegramState>());
    }
}

TEST_F(TelegramBlocTest, CreationTakesTheChatThatSentTheCode)
{
    load();
    // Taken before the creation, since a successful one replaces the code and the messages below
    // must carry the one in force.
    const QString code = bloc().startCode();
    const BotModel bot = telegramBot(1, 77);
    rig->api.addBot(bot.token, bot.chat.username);
    rig->api.addMessage(bot.token, 5, "/start");                   // a stranger found the bot first
    rig->api.addMessage(bot.token, 6, "/start CODE9");             // another creation's code
    rig->api.addMessage(bot.token, 77, "/start " + code);          // the user
    // This message is later than the user's and has the code too, but it comes from a group and
    // lacks the "/start" prefix. Chat 77 must still be the one taken.
    rig->api.addMessage(bot.token, -8, code, QStringLiteral("group"));
    rig->api.addMessage(bot.token, 5, "olá");                      // newer, without the code
    ASSERT_TRUE((sendUntil<BotConnectionSuccess, CreateBotEvent>(bot.chat.username, bot.token)));
    EXPECT_EQ(names(), (QStringList{"CreatingBotState", "BotConnectionSuccess"}));
    EXPECT_EQ(states[0]->step, 1);
    EXPECT_EQ(bloc().state()->model.bots, (QList<BotModel>{bot}));
    EXPECT_NE(bloc().startCode(), code); // the next bot gets a new code
    EXPECT_EQ(bloc().state()->startCode, bloc().startCode());
    EXPECT_EQ(rig->storedTexts(), (QStringList{QStringLiteral("{\"token\":\"%1\",\"chat\":{\"id\":77,"
                                                              "\"username\":\"bot1_bot\"}}")
                                                   .arg(bot.token)}));

    // Exactly one welcome, to that chat, after the write.
    ASSERT_TRUE(waitUntil([&] { return rig->api.callsOf("sendMessage").size() == 1; }));
    // Leaves time for a second welcome to arrive, so that the count of three calls below means
    // exactly one getMe, one getUpdates and one sendMessage.
    pumpEvents(100ms);
    const QList<FakeBotApi::Call> calls = rig->api.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].method, "getMe");
    EXPECT_EQ(calls[1].method, "getUpdates");
    EXPECT_EQ(calls[2].body, (QJsonObject{{"chat_id", 77}, {"text", "Seja Bem-vindo ao Bot Corvane"}}));
    EXPECT_EQ(calls[2].token, bot.token);
}

TEST_F(TelegramBlocTest, EachFailureEndsTheCreationInItsOwnState)
{
    // A quick client, so a held reply is a time-out.
    rig = std::make_unique<TelegramRig>(300ms);
    follow();
    load();
    const BotModel bot = telegramBot(2);
    struct Case {
        const char *name;
        std::function<void()> script;
        QString username;
        const char *state;
    };
    const QString name = bot.chat.username;
    // The scripts go from the token to the chat to the store. The first leaves the API without the
    // bot; "no code sent" adds the bot but no message. The two name cases show that the username
    // is compared exactly, with neither case nor blanks ignored. The time-out case holds its reply
    // for 1500 ms against the client's 300 ms.
    const QList<Case> cases{
        {"unknown token", [] {}, name, "BotTokenError"},
        {"getUpdates refused", [&] { rig->botReady(2); rig->api.override("getUpdates", Reply::json(409, {}), 1); },
         name, "BotTokenError"},
        {"name in another case", [&] { rig->botReady(2); }, "Bot2_bot", "BotUsernameError"},
        {"name with a blank", [&] { rig->botReady(2); }, name + " ", "BotUsernameError"},
        {"no code sent", [&] { rig->api.addBot(bot.token, name); }, name, "BotChatNotStartedError"},
        {"dropped connection", [&] { rig->api.override("getMe", Reply{.drop = true}); }, name,
         "BotConnectionError"},
        {"not JSON", [&] { rig->api.override("getMe", Reply{200, "<html>oops</html>"}); }, name,
         "BotConnectionError"},
        {"time-out", [&] { rig->botReady(2); rig->api.override("getUpdates", Reply{.delayMs = 1500}, 1); }, name,
         "BotConnectionError"},
        {"store write fails", [&] { rig->botReady(2); rig->secure->failWrites = true; }, name, "BotConnectionError"},
    };
    for (const Case &c : cases) {
        // Failures set by the previous case are undone first, or they would decide this case's
        // result as well.
        rig->api.clearOverrides();
        rig->secure->failWrites = false;
        c.script();
        send<CreateBotEvent>(c.username, bot.token);
        // Waits for the creation to end rather than for the expected state, so a wrong outcome
        // shows up in the list of names instead of as a time-out.
        ASSERT_TRUE(waitUntil([&] { return !bloc().isCreating(); }, 10s)) << c.name;
        EXPECT_EQ(names(), (QStringList{"CreatingBotState", c.state})) << c.name;
        EXPECT_EQ(bloc().state()->step, 1);
        EXPECT_TRUE(bloc().state()->model.bots.isEmpty()) << c.name;
        if (const auto *notStarted = bloc().stateAs<BotChatNotStartedError>()) {
            EXPECT_EQ(notStarted->username, name);
            EXPECT_EQ(notStarted->token, bot.token);
        }
        rig->api.reset();
    }
    // No case may leave a bot behind, not even the one that passed every check and failed at the
    // write.
    EXPECT_TRUE(rig->storedTexts().isEmpty());
}

TEST_F(TelegramBlocTest, LimitAndDuplicatesAskNothing)
{
    // In the holder's list, or only in the stored one (written meanwhile by
    // another visit): four bots, or the token already there.
    struct Case {
        const char *name;
        QList<BotModel> loaded;
        QList<BotModel> storedAfterLoad;
        int token;
        const char *state;
    };
    const QList<BotModel> four{telegramBot(1), telegramBot(2), telegramBot(3), telegramBot(4)};
    // In "four stored" the bloc knows three bots and the store four; in "stored token" it knows
    // bots 1 and 2 while the store also has 3. Both can be refused only by reading the store again
    // at creation time.
    const QList<Case> cases{
        {"four listed", four, four, 5, "BotLimitReachedError"},
        {"four stored", four.mid(0, 3), four, 5, "BotLimitReachedError"},
        {"listed token", four.mid(0, 2), four.mid(0, 2), 2, "BotAlreadyExistsError"},
        {"stored token", four.mid(0, 2), four.mid(0, 3), 3, "BotAlreadyExistsError"},
    };
    for (const Case &c : cases) {
        rig->store(c.loaded);
        load();
        // Written behind the bloc's back, after its load, so its own list stays as it was.
        rig->store(c.storedAfterLoad);
        // The bot is made ready at the API, so the empty call list below comes from the refusal
        // and not from a missing bot.
        rig->botReady(c.token);
        send<CreateBotEvent>(telegramBot(c.token).chat.username, telegramToken(c.token));
        ASSERT_TRUE(waitUntil([&] { return !bloc().isCreating(); })) << c.name;
        EXPECT_EQ(names(), (QStringList{"CreatingBotState", c.state})) << c.name;
        EXPECT_TRUE(rig->api.calls().isEmpty()) << c.name;
        EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf(c.storedAfterLoad)) << c.name;
        rig->api.reset();
    }
}

TEST_F(TelegramBlocTest, ASecondCreationWhileOneRunsChangesNothing)
{
    load();
    rig->botReady(1);
    rig->botReady(2);
    // The held reply keeps the first creation open while the second event arrives; waiting for its
    // first call proves that it has begun.
    rig->api.delay("getUpdates", 300);
    send<CreateBotEvent>(telegramBot(1).chat.username, telegramToken(1));
    ASSERT_TRUE(rig->api.waitForCalls(1));
    bloc().add<CreateBotEvent>(telegramBot(2).chat.username, telegramToken(2));
    ASSERT_TRUE(waitUntil([&] { return bloc().stateIs<BotConnectionSuccess>(); }));
    // Gives a second creation that was merely queued time to show itself in the states, the bots
    // or the calls.
    pumpEvents(200ms);
    EXPECT_EQ(names(), (QStringList{"CreatingBotState", "BotConnectionSuccess"}));
    EXPECT_EQ(tokens(bloc().model().bots), (QList<QString>{telegramToken(1)}));
    for (const auto &call : rig->api.calls())
        EXPECT_EQ(call.token, telegramToken(1));
}

TEST_F(TelegramBlocTest, AFailedWelcomeKeepsTheBot)
{
    load();
    rig->botReady(3);
    rig->api.override("sendMessage", Reply{.drop = true});
    ASSERT_TRUE((sendUntil<BotConnectionSuccess, CreateBotEvent>(telegramBot(3).chat.username, telegramToken(3))));
    // The client may send a request again once its connection is dropped:
    // the welcome was tried when the first one arrives.
    ASSERT_TRUE(waitUntil([&] { return !rig->api.callsOf("sendMessage").isEmpty(); }));
    EXPECT_EQ(names(), (QStringList{"CreatingBotState", "BotConnectionSuccess"}));
    EXPECT_EQ(bloc().model().bots, (QList<BotModel>{telegramBot(3)}));
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(3)}));
}

TEST_F(TelegramBlocTest, TheSwitchWritesOnlyItsKey)
{
    rig->store({telegramBot(1)});
    load();
    // The bot list is not rewritten, even from a list that did not load.
    rig->secure->failWrites = true;
    const auto *on = sendUntil<SuccessTelegramState, ToggleTelegramEnabledEvent>(true);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->model.isEnabled);
    EXPECT_EQ(on->model.bots.size(), 1);
    EXPECT_EQ(rig->prefs->value(QString(StorageKeys::isTelegramEnabled)), QVariant(true));
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(1)}));

    // A failed save: the toast, and the old value.
    rig->prefs->failWrites = true;
    const auto *error = sendUntil<ErrorTelegramState, ToggleTelegramEnabledEvent>(false);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Erro ao salvar as configurações, por favor tente novamente.");
    EXPECT_TRUE(error->model.isEnabled);
    EXPECT_EQ(error->step, 0);
    EXPECT_EQ(rig->prefs->value(QString(StorageKeys::isTelegramEnabled)), QVariant(true));
}

TEST_F(TelegramBlocTest, AStepChangeStoresTheChoiceOrStays)
{
    load();
    // Changes the columns in memory; the choice reaches the preferences with the step change
    // below.
    send<ToggleAlertEvent>(0, true);
    // Nothing is written by the column operations.
    EXPECT_FALSE(rig->prefs->contains("telegram_selected_fields"));
    const auto *next = sendUntil<SuccessTelegramState, ChangeStepEvent>(1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->step, 1);
    const QStringList fields = rig->prefs->value("telegram_selected_fields").toStringList();
    EXPECT_TRUE(fields.contains("gridFailure")) << fields.join(',').toStdString();
    EXPECT_FALSE(fields.contains("temperature"));

    rig->prefs->failWrites = true;
    const auto *error = sendUntil<ErrorTelegramState, ChangeStepEvent>(0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->step, 1); // stays on the bot step
    EXPECT_EQ(error->message, "Erro ao salvar as configurações, por favor tente novamente.");
    // The error is the sole state, so the bloc did not move to step 0 first and then come back.
    EXPECT_EQ(names(), QStringList{"ErrorTelegramState"});
}

TEST_F(TelegramBlocTest, ColumnsThatNeverLoadedAreNotStored)
{
    // This test never loads, so the bloc's columns are empty. Storing them on the step change
    // would wipe the choice saved here. Unlike a failed write, this case still moves to step 1.
    rig->prefs->put("telegram_selected_alerts", QStringList{"gridAlert"});
    // The user is told that the choice was not stored.
    const auto *skipped = sendUntil<ErrorTelegramState, ChangeStepEvent>(1);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->step, 1);
    EXPECT_EQ(skipped->message, TelegramBloc::kAlertsNotSaved);
    EXPECT_EQ(rig->prefs->value("telegram_selected_alerts").toStringList(), QStringList{"gridAlert"});
}

TEST_F(TelegramBlocTest, DeleteAndUndoPutTheBotBackInItsPlace)
{
    rig->store({telegramBot(1), telegramBot(2), telegramBot(3)});
    load();
    ASSERT_TRUE((sendUntil<PreventiveDeleteBotState, DeleteBotButtonPressedEvent>(1)));
    EXPECT_EQ(bloc().stateAs<PreventiveDeleteBotState>()->index, 1);
    EXPECT_EQ(bloc().state()->step, 1);
    const auto *deletedState = sendUntil<BotDeletedState, DeleteBotEvent>(1);
    ASSERT_TRUE(deletedState);
    // Copied because the pointer refers to a state held in `states`, which the next send clears.
    const BotDeletedState deleted = *deletedState;
    EXPECT_EQ(deleted.deletedBot, telegramBot(2));
    EXPECT_EQ(deleted.deletedIndex, 1);
    EXPECT_EQ(deleted.previousBots.size(), 3);
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf({telegramBot(1), telegramBot(3)}));

    // A bot created before the undo stays; the deleted one comes back at
    // its place.
    rig->botReady(4);
    ASSERT_TRUE((sendUntil<BotConnectionSuccess, CreateBotEvent>(telegramBot(4).chat.username, telegramToken(4))));
    // The list is now bots 1, 3 and 4. Inserting bot 2 at index 1 gives 1, 2, 3, 4, whereas
    // restoring `previousBots` would lose bot 4.
    const auto *undone =
        sendUntil<SuccessTelegramState, UndoBotDeleteEvent>(deleted.deletedBot, deleted.deletedIndex);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->step, 0);
    const QList<BotModel> expected{telegramBot(1), telegramBot(2), telegramBot(3), telegramBot(4)};
    EXPECT_EQ(undone->model.bots, expected);
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf(expected));

    // A failed save of a deletion: the toast, and the alert step reloads.
    rig->secure->failWrites = true;
    const auto *error = sendUntil<ErrorTelegramState, DeleteBotEvent>(0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->step, 0);
    EXPECT_EQ(error->message, "Erro ao salvar as configurações, por favor tente novamente.");
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf(expected));
    // The bloc's list must match the store after the failed write, so the bot is not dropped from
    // memory either.
    EXPECT_EQ(bloc().model().bots, expected);
}

TEST_F(TelegramBlocTest, ADeletionDuringACreationKeepsBoth)
{
    rig->store({telegramBot(1), telegramBot(2)});
    load();
    rig->botReady(3);
    rig->api.delay("getUpdates", 400);
    send<CreateBotEvent>(telegramBot(3).chat.username, telegramToken(3));
    // The second call is getUpdates, whose reply is held for 400 ms. The creation is therefore
    // under way, and has seen two bots, when the deletion arrives.
    ASSERT_TRUE(rig->api.waitForCalls(2));
    bloc().add<DeleteBotEvent>(0);
    ASSERT_TRUE(waitUntil([&] { return bloc().stateIs<BotConnectionSuccess>(); }));
    // Deleting index 0 leaves bot 2, and the creation adds bot 3 to that. Had it written back the
    // list it started from, bot 1 would return.
    const QList<BotModel> expected{telegramBot(2), telegramBot(3)};
    EXPECT_EQ(bloc().model().bots, expected);
    EXPECT_EQ(rig->storedTexts(), SaveTelegramServiceImpl::textsOf(expected));
}

TEST_F(TelegramBlocTest, ClearOnTheBotStepReloadsAndStays)
{
    load();
    // Stored after the load, so the single bot expected below can come only from reading the store
    // again.
    rig->store({telegramBot(1)});
    const auto *cleared = sendUntil<SuccessTelegramState, ClearStepTwoEvent>();
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->step, 1);
    EXPECT_EQ(cleared->model.bots.size(), 1);
}
