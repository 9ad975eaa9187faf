/*
 * Runs the Telegram services against local HTTP servers and checks the requests they send, the
 * models they return and the errors they raise. Calls pass through a TelegramHttpDecorator, which
 * knows the server address and the time limit, while the bot token is handed over on each call.
 * Some tests script the replies directly; the search for a chat by its code uses a fake bot API
 * that holds messages per token. The last test needs no server and covers the stored form of bots
 * and chats.
 */
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "app/core/data/services/telegram/implements/telegram_get_bot_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "support/fake_bot_api.h"
#include "support/loopback_http_server.h"

#include "support/wait_for_task.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Builds an update whose message has a sender but no text, so no code can be found in it.
QJsonObject update(qint64 chatId, const QString &from)
{
    return QJsonObject{{"update_id", 1},
                       {"message", QJsonObject{{"chat", QJsonObject{{"id", chatId}}},
                                               {"from", QJsonObject{{"username", from}}}}}};
}

// The server comes first because the decorator takes its address on construction.
struct TelegramFixture : ::testing::Test {
    LoopbackHttpServer server;
    TelegramHttpDecorator http{server.url(), 2s};
};

} // namespace

TEST_F(TelegramFixture, CallsGoUnderBotTokenPath)
{
    // Only getMe needs a real result; any other method gets a bare success.
    server.setHandler([](const LoopbackHttpServer::Request &r) {
        if (r.path.endsWith("/getMe"))
            return Reply::json(200, {{"ok", true}, {"result", QJsonObject{{"id", 7}, {"first_name", "B"}, {"username", "my_bot"}}}});
        return Reply::json(200, {{"ok", true}});
    });
    EXPECT_EQ(waitForTask(TelegramGetBotServiceImpl(http).call("123:abc")).username, "my_bot");
    waitForTask(TelegramSendMessageServiceImpl(http).call(-42, "olá", "123:abc"));
    // A token cannot climb out of its own path.
    waitForTask(TelegramSendMessageServiceImpl(http).call(1, "x", "../x/y"));

    // Stops here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, "/bot123:abc/getMe");
    // getMe has nothing to send, so its body is empty rather than an empty JSON object.
    EXPECT_TRUE(server.requests()[0].body.isEmpty());
    EXPECT_EQ(server.requests()[1].path, "/bot123:abc/sendMessage");
    // The chat id travels as a JSON number, negative ids included, and accented text arrives
    // unchanged.
    EXPECT_EQ(server.requests()[1].json(), (QJsonObject{{"chat_id", -42}, {"text", "olá"}}));
    // The slashes of "../x/y" are percent-encoded, which leaves the token a single path segment
    // after "bot"; dots and the colon of a normal token stay as they are.
    EXPECT_EQ(server.requests()[2].path, "/bot..%2Fx%2Fy/sendMessage");
}

TEST_F(TelegramFixture, GetMeAndGetUpdatesErrors)
{
    int status = 401;
    QJsonArray updates;
    // status and updates are captured by reference, so changing them below changes the next reply
    // without a new handler.
    server.setHandler([&](const auto &) { return Reply::json(status, {{"result", updates}}); });
    EXPECT_THROW(waitForTask(TelegramGetBotServiceImpl(http).call("t")), InvalidTokenError);
    EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", "K7Q2M9XW")), InvalidTokenError);
    status = 200;
    // The token is accepted now but the list of updates is empty: nobody has written to the bot.
    EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", "K7Q2M9XW")), ChatNotStartedError);
    // Someone wrote, but not the code; or no code was given at all.
    updates = {update(5, "someone")};
    // Empty and blank codes must fail too. A plain substring search would find an empty code in
    // every text and pick a stranger's chat.
    for (const char *code : {"K7Q2M9XW", "", " "})
        EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", code)), ChatNotStartedError)
            << code;
}

// The chat is the one that sent the code: updates without it, group chats
// and older messages with it are passed over.
TEST(TelegramChatCodeTest, ChatOfTheMostRecentPrivateUpdateWithTheCode)
{
    FakeBotApi api;
    TelegramHttpDecorator http{api.url(), 2s};
    api.addBot("1:t", "my_bot");
    api.addMessage("1:t", 5, "/start");                // a stranger, no code
    api.addMessage("1:t", 6, "/start K7Q2M9XW");       // an older one with the code
    api.addMessage("1:t", -7, "K7Q2M9XW", "group");    // the code in a group
    // An edit comes under another member than "message" and is passed over.
    api.addUpdate("1:t", QJsonObject{{"edited_message", QJsonObject{{"chat", QJsonObject{{"id", 8}}}}}});
    api.addMessage("1:t", 9, "meu código é k7q2m9xw!"); // the latest, typed by hand
    api.addMessage("1:t", 10, "olá");
    // Chat 10 is newer but lacks the code, so 9 is chosen over the older 6. Its code is in lower
    // case and followed by "!", so neither case nor punctuation around it may matter.
    const ChatModel chat = waitForTask(TelegramGetChatServiceImpl(http).call("1:t", "my_bot", "K7Q2M9XW"));
    // The name in the chat model is the bot's, as passed to call(), not the writer's.
    EXPECT_EQ(chat, (ChatModel{9, "my_bot"}));
    // Another creation's code matches none of them.
    EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("1:t", "my_bot", "AAAA2222")), ChatNotStartedError);
    // One request per search, the failed one included.
    ASSERT_EQ(api.callsOf("getUpdates").size(), 2);
    EXPECT_EQ(api.callsOf("getUpdates")[0].token, "1:t");

    // The code may stand alone, after a command or between other words. One character short is no
    // match, and a full match in a group or supergroup does not count.
    const struct {
        QString text;
        QString type;
        bool carries;
    } cases[] = {{"/start K7Q2M9XW", "private", true},   {"K7Q2M9XW", "private", true},
                 {"x k7q2m9xw y", "private", true},     {"/start K7Q2M9X", "private", false},
                 {"/start K7Q2M9XW", "group", false},   {"/start K7Q2M9XW", "supergroup", false},
                 {"", "private", false}};
    for (const auto &c : cases) {
        const QJsonObject u{{"message", QJsonObject{{"chat", QJsonObject{{"id", 1}, {"type", c.type}}},
                                                      {"text", c.text}}}};
        EXPECT_EQ(TelegramGetChatServiceImpl::carriesCode(u, "K7Q2M9XW"), c.carries) << c.text.toStdString();
    }
}

TEST_F(TelegramFixture, TimeoutIsAClientError)
{
    server.setHandler([](const auto &) { return Reply{200, {}, true}; });
    // A limit of 200 ms in place of the fixture's 2 s keeps the wait for the timeout short.
    TelegramHttpDecorator quick(server.url(), 200ms);
    EXPECT_THROW(waitForTask(TelegramSendMessageServiceImpl(quick).call(1, "x", "t")), HttpTimeoutError);
}

TEST(TelegramModelsTest, StoredBotsRoundTrip)
{
    const BotModel bot{"123:abc", ChatModel{99, "my_bot"}};
    const QString text = QString::fromUtf8(QJsonDocument(bot.toJson()).toJson(QJsonDocument::Compact));
    // The same text twice gives two bots: decoding does not drop duplicates.
    EXPECT_EQ(DecodeTelegramBots::call({text, text}), (QList<BotModel>{bot, bot}));
    // A stored chat without an id reads as id 0 instead of failing.
    EXPECT_EQ(ChatModel::fromJson({{"username", "x"}}), (ChatModel{0, "x"}));
    // In turn: an array instead of an object, a token that is not text, a missing chat, and text
    // that is not JSON. Decoding throws for such an entry rather than skipping it.
    for (const char *bad : {"[1]", "{\"token\": 1, \"chat\": {}}", "{\"token\": \"t\"}", "nope"})
        EXPECT_THROW(DecodeTelegramBots::call({QString::fromUtf8(bad)}), std::invalid_argument) << bad;
    // Reading a chat from an update is stricter than from storage: without a message there is no
    // chat to take.
    EXPECT_THROW(ChatModel::fromRequestJson({{"update_id", 1}}), std::invalid_argument);
}
