#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "app/core/data/services/telegram/implements/telegram_get_bot_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "support/loopback_http_server.h"

#include "support/wait_for_task.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

QJsonObject update(qint64 chatId, const QString &from)
{
    return QJsonObject{{"update_id", 1},
                       {"message", QJsonObject{{"chat", QJsonObject{{"id", chatId}}},
                                               {"from", QJsonObject{{"username", from}}}}}};
}

struct TelegramFixture : ::testing::Test {
    LoopbackHttpServer server;
    TelegramHttpDecorator http{server.url(), 2s};
};

} // namespace

TEST_F(TelegramFixture, CallsGoUnderBotTokenPath)
{
    server.setHandler([](const LoopbackHttpServer::Request &r) {
        if (r.path.endsWith("/getMe"))
            return Reply::json(200, {{"ok", true}, {"result", QJsonObject{{"id", 7}, {"first_name", "B"}, {"username", "my_bot"}}}});
        return Reply::json(200, {{"ok", true}});
    });
    EXPECT_EQ(waitForTask(TelegramGetBotServiceImpl(http).call("123:abc")).username, "my_bot");
    waitForTask(TelegramSendMessageServiceImpl(http).call(-42, "olá", "123:abc"));
    // A token cannot climb out of its own path.
    waitForTask(TelegramSendMessageServiceImpl(http).call(1, "x", "../x/y"));

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path, "/bot123:abc/getMe");
    EXPECT_TRUE(server.requests()[0].body.isEmpty());
    EXPECT_EQ(server.requests()[1].path, "/bot123:abc/sendMessage");
    EXPECT_EQ(server.requests()[1].json(), (QJsonObject{{"chat_id", -42}, {"text", "olá"}}));
    EXPECT_EQ(server.requests()[2].path, "/bot..%2Fx%2Fy/sendMessage");
}

TEST_F(TelegramFixture, GetMeAndGetUpdatesErrors)
{
    int status = 401;
    QJsonArray updates;
    server.setHandler([&](const auto &) { return Reply::json(status, {{"result", updates}}); });
    EXPECT_THROW(waitForTask(TelegramGetBotServiceImpl(http).call("t")), InvalidTokenError);
    EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", "owner")), InvalidTokenError);
    status = 200;
    EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", "owner")), ChatNotStartedError);
    // Only strangers wrote, or no sender name was given: no chat.
    updates = {update(5, "someone")};
    for (const char *sender : {"owner", "", "@"})
        EXPECT_THROW(waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", sender)), ChatNotStartedError)
            << sender;
}

TEST_F(TelegramFixture, ChatComesFromTheMatchingSender)
{
    const QJsonArray updates{update(5, "stranger"), update(9, "Owner")};
    server.setHandler([&](const auto &) { return Reply::json(200, {{"result", updates}}); });
    const struct {
        QString sender;
        qint64 chat;
    } cases[] = {{"owner", 9}, {"@OWNER", 9}, {" stranger ", 5}};
    for (const auto &c : cases) {
        const ChatModel chat = waitForTask(TelegramGetChatServiceImpl(http).call("t", "my_bot", c.sender));
        EXPECT_EQ(chat, (ChatModel{c.chat, "my_bot"}));
    }
}

TEST_F(TelegramFixture, TimeoutIsAClientError)
{
    server.setHandler([](const auto &) { return Reply{200, {}, true}; });
    TelegramHttpDecorator quick(server.url(), 200ms);
    EXPECT_THROW(waitForTask(TelegramSendMessageServiceImpl(quick).call(1, "x", "t")), HttpTimeoutError);
}

TEST(TelegramModelsTest, StoredBotsRoundTrip)
{
    const BotModel bot{"123:abc", ChatModel{99, "my_bot"}};
    const QString text = QString::fromUtf8(QJsonDocument(bot.toJson()).toJson(QJsonDocument::Compact));
    EXPECT_EQ(DecodeTelegramBots::call({text, text}), (QList<BotModel>{bot, bot}));
    EXPECT_EQ(ChatModel::fromJson({{"username", "x"}}), (ChatModel{0, "x"}));
    for (const char *bad : {"[1]", "{\"token\": 1, \"chat\": {}}", "{\"token\": \"t\"}", "nope"})
        EXPECT_THROW(DecodeTelegramBots::call({QString::fromUtf8(bad)}), std::invalid_argument) << bad;
    EXPECT_THROW(ChatModel::fromRequestJson({{"update_id", 1}}), std::invalid_argument);
}
