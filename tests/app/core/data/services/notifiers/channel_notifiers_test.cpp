/*
 * Checks that the email and Telegram notifiers turn events into messages using the settings found
 * in storage. Settings are put into a MemoryStorage as JSON texts, a notifier is built on it, and
 * send() is awaited. Emails end in a recording sender, while Telegram messages pass through the
 * real sending service and HTTP layer to a loopback server that logs its requests. The tests also
 * change the stored settings under a living notifier, and cover late reads, failing bots and
 * damaged entries.
 */
#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/email_notifier.h"
#include "app/core/data/services/notifiers/telegram_notifier.h"
#include "app/core/data/services/smtp/send_email_service.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "app/core/models/email_server_model.h"
#include "support/loopback_http_server.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Keeps the messages in the order they were sent and finishes without any network. The server
// settings passed along are ignored, so tests see which server was used through the sender address
// in the message.
class RecordingSendEmail : public SendEmailService
{
public:
    QCoro::Task<void> call(EmailMessage message, std::optional<SmtpServerSettings>) override
    {
        sent.append(message);
        co_return;
    }
    QList<EmailMessage> sent;
};

// Builds the stored text through the model's own toJson(), so it follows the format the notifier
// reads. The user is the part that varies, because it comes back as the sender address.
QString record(const QString &user, QStringList recipients)
{
    const EmailServerModel model{"127.0.0.1", 25, user, "pw", false, recipients};
    return QString::fromUtf8(QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact));
}

// The token can be recognised in the request path, as in /botfirst/sendMessage, and the chat
// number in the chat_id of the body.
QString bot(const QString &token, qint64 chat)
{
    return QString::fromUtf8(QJsonDocument(BotModel{token, ChatModel{chat, "b"}}.toJson()).toJson(QJsonDocument::Compact));
}

// Global because Qt takes a plain function as message handler, which cannot carry a test's local
// state.
int skippedBotWarnings = 0;

// Counts just the warnings of the Telegram category that begin with "skipping". Other messages are
// swallowed, not forwarded, while this handler is installed.
void countSkippedBotWarnings(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "vantelo.notifications.telegram" && message.startsWith(QStringLiteral("skipping")))
        ++skippedBotWarnings;
}

} // namespace

TEST(EmailNotifierTest, MailsEventsWithTheLatestStoredServer)
{
    MemoryStorage secure;
    RecordingSendEmail sender;
    {
        EmailNotifier notifier(sender, secure);
        // Runs the event loop so that the notifier has read the storage before the event is sent.
        // Here it finds no server, which must end in an error rather than a silently lost mail.
        QTest::qWait(20);
        EXPECT_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})), InternalEmailServerError);
    }
    secure.put(StorageKeys::emailServer, record("a@x.test", {"r1@x.test"}));
    EmailNotifier notifier(sender, secure);
    QTest::qWait(20);
    waitForTask(notifier.send(Event{EventType::lowBattery, std::nullopt}));
    // The same notifier stays in use, so the second mail shows that a changed server and its
    // recipients take effect without a rebuild.
    waitForTask(secure.set(StorageKeys::emailServer, record("b@x.test", {"r2@x.test", "r3@x.test"})));
    waitForTask(notifier.send(Event{EventType::lowBattery, std::nullopt}));

    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].senderAddress, "a@x.test");
    EXPECT_EQ(sender.sent[0].senderName, "Corvane");
    EXPECT_EQ(sender.sent[0].subject, "Evento do UPS");
    EXPECT_TRUE(sender.sent[0].html.contains(EventType(EventType::lowBattery).title().toHtmlEscaped()));
    EXPECT_EQ(sender.sent[1].senderAddress, "b@x.test");
    EXPECT_EQ(sender.sent[1].recipients, (QStringList{"r2@x.test", "r3@x.test"}));
}

TEST(TelegramNotifierTest, SendsToEveryBotInOrder)
{
    LoopbackHttpServer server;
    // The token in the path picks the outcome: "slow" is the bot expected to exceed the 300 ms
    // timeout, "proxied" gets a 502 with an HTML page, "first" a 401, and others a 200. One server
    // thus plays bots that fail in different ways.
    server.setHandler([](const LoopbackHttpServer::Request &r) {
        if (r.path.startsWith("/botslow"))
            return Reply{200, {}, true};
        if (r.path.startsWith("/botproxied"))
            return Reply{502, "<html><body>Bad Gateway</body></html>", false};
        return Reply::json(r.path.startsWith("/botfirst") ? 401 : 200, {{"ok", true}});
    });
    TelegramHttpDecorator http(server.url(), 300ms);
    TelegramSendMessageServiceImpl sendMessage(http);
    MemoryStorage secure;
    secure.put(StorageKeys::telegramBotList, QStringList{bot("first", 1), bot("second", 2)});
    TelegramNotifier notifier(sendMessage, secure);
    QTest::qWait(20);

    // A refused message does not stop the others.
    waitForTask(notifier.send(Event{EventType::lowBattery, "20"}));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].path, "/botfirst/sendMessage");
    EXPECT_EQ(server.requests()[1].path, "/botsecond/sendMessage");
    const EventType lowBattery = EventType::lowBattery;
    EXPECT_EQ(server.requests()[1].json(),
              (QJsonObject{{"chat_id", 2}, {"text", lowBattery.title() + "\n" + lowBattery.getNotificationMessage("20")}}));

    // An error page is a reply like any other: the bots after it still get
    // their message, and nothing is reported.
    server.clearRequests();
    waitForTask(secure.setList(StorageKeys::telegramBotList, {bot("proxied", 1), bot("second", 2)}));
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/botsecond/sendMessage");

    // An unreachable bot keeps none of the others from their message; its
    // client failure is passed on afterwards.
    server.clearRequests();
    waitForTask(secure.setList(StorageKeys::telegramBotList, {bot("slow", 1), bot("second", 2)}));
    // The timeout must not surface until the remaining bots have been served, which is why the
    // test expects both the exception and the second request.
    EXPECT_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})), HttpTimeoutError);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].path, "/botsecond/sendMessage");

    // No bot: nothing is sent.
    server.clearRequests();
    waitForTask(secure.setList(StorageKeys::telegramBotList, {}));
    waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt}));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(TelegramNotifierTest, AnEventRaisedBeforeTheFirstReadOfTheBotsStillGoesOut)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return Reply::json(200, {{"ok", true}}); });
    TelegramHttpDecorator http(server.url(), 1000ms);
    TelegramSendMessageServiceImpl sendMessage(http);
    MemoryStorage secure;
    secure.put(StorageKeys::telegramBotList, QStringList{bot("first", 1)});
    // Set before the notifier exists, so that its first read is already slow. With no wait before
    // send(), the event arrives while the bots are unknown; treating that as an empty list would
    // send nothing and raise no error, so send() has to wait for the read.
    secure.setReadDelay(800ms); // the keyring answers late
    TelegramNotifier notifier(sendMessage, secure);
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::lowBattery, "20"})));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(TelegramNotifierTest, ADamagedStoredBotCostsThatBotAlone)
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) { return Reply::json(200, {{"ok", true}}); });
    TelegramHttpDecorator http(server.url(), 1000ms);
    TelegramSendMessageServiceImpl sendMessage(http);
    MemoryStorage secure;
    // Cut short, no object, an object that is no bot, a bot without its chat.
    const QStringList damaged{QStringLiteral("{\"token\":\"cut"), QStringLiteral("[1]"), QStringLiteral("{\"x\":1}"),
                              QStringLiteral("{\"token\":\"nochat\"}")};
    // The four damaged texts sit between two good bots, so the second is reached only if loading
    // continues past each of them.
    secure.put(StorageKeys::telegramBotList, QStringList{bot("first", 1)} + damaged + QStringList{bot("second", 2)});

    skippedBotWarnings = 0;
    // Installed before the notifier is built, as its first load of the list may already log. The
    // previous handler is put back after the last send, and the checks in between do not leave the
    // test early.
    const QtMessageHandler previous = qInstallMessageHandler(&countSkippedBotWarnings);
    TelegramNotifier notifier(sendMessage, secure);
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::lowBattery, "20"})));
    const int warningsOfFirstRead = skippedBotWarnings;

    // A later list with a damaged text is taken the same way.
    waitForTask(secure.setList(StorageKeys::telegramBotList, {damaged[0], bot("third", 3)}));
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})));
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt})));
    qInstallMessageHandler(previous);

    QStringList paths;
    for (const LoopbackHttpServer::Request &request : server.requests())
        paths.append(request.path);
    EXPECT_EQ(paths, (QStringList{"/botfirst/sendMessage", "/botsecond/sendMessage", "/botthird/sendMessage",
                                  "/botthird/sendMessage"}));
    // Logged once per load of the list, not per alert.
    EXPECT_EQ(warningsOfFirstRead, 1);
    // Four damaged texts in the first list give one warning, and one in the second list gives
    // another. The three alerts add none: logging per alert would give 3, and logging per damaged
    // text 5.
    EXPECT_EQ(skippedBotWarnings, 2);
}
