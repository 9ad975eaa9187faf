/*
 * Sends mails to SMTP servers on the loopback interface and checks what arrives, or which
 * exception comes out when a send fails. The fixture builds a sender that trusts the test server's
 * certificate, mail() and settings() supply a valid message and login, and each test changes the
 * one thing it is about. A send is a task that waitForTask runs to its end, and expectError turns
 * its outcome into test failures. The last test needs no server: it hands finished outcomes
 * straight to raiseFor.
 */
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "support/loopback_http_server.h"
#include "support/loopback_smtp_server.h"
#include "support/memory_storage.h"
#include "support/silent_tcp_server.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <functional>

using Mode = LoopbackSmtpServer::Mode;

namespace {

// No server record stored.
struct NoStoredServer : CreateSmtpServer {
    MemoryStorage storage;
    NoStoredServer() : CreateSmtpServer(storage) {}
};

// The body holds an entity and accented letters on purpose: the entity must arrive unchanged, and
// the letters only survive if the charset is handled correctly.
EmailMessage mail(QStringList recipients = {"ana@loopback.test", "bia@loopback.test"})
{
    return EmailMessage{LoopbackSmtpServer::user, "Corvane", recipients, "Evento do UPS", "<p>Olá &amp; até</p>"};
}

// With ssl false the connection starts plain and is upgraded by STARTTLS; with ssl true TLS is
// expected from the first byte. Tests pass another password, or change the returned port, to
// provoke a failure.
SmtpServerSettings settings(const LoopbackSmtpServer &server, bool ssl, QString password = LoopbackSmtpServer::password)
{
    return SmtpServerSettings{"127.0.0.1", server.port(), ssl, LoopbackSmtpServer::user, password};
}

struct SmtpFixture : ::testing::Test {
    NoStoredServer noStored;
    SendEmailServiceImpl service(const LoopbackSmtpServer &server)
    {
        // The CA file makes the loopback server's certificate verifiable. A sender built without
        // it fails on the same server with SecurityProtocolError, as a test below shows.
        return SendEmailServiceImpl(noStored, {std::chrono::seconds(15), std::chrono::seconds(60), server.caFile()});
    }
};

// Runs the send and returns the message of the EmailException it raised ("" for success).
template <typename Error>
void expectError(QCoro::Task<void> task, const QString &message = {})
{
    // The catch is by reference, so a class derived from Error passes too. Any other
    // std::exception is reported with its type name, and no exception at all is also a failure.
    try {
        waitForTask(std::move(task));
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        // An empty message means that the caller checks the type alone.
        if (!message.isEmpty())
            EXPECT_EQ(error.message(), message);
    } catch (const std::exception &error) {
        ADD_FAILURE() << "other error: " << typeid(error).name();
    }
}

} // namespace

TEST_F(SmtpFixture, SendsMimeMailOverStartTlsAndImplicitTls)
{
    for (const auto [mode, ssl] : {std::pair{Mode::starttls, false}, std::pair{Mode::tls, true}}) {
        LoopbackSmtpServer server(mode);
        ASSERT_TRUE(server.isReady());
        SendEmailServiceImpl sender = service(server);
        waitForTask(sender.call(mail(), settings(server, ssl)));

        const QList<QJsonObject> mails = server.mails();
        // Stops the test here when no mail came, because first() must not be called on an empty
        // list.
        ASSERT_EQ(mails.size(), 1);
        const QJsonObject &m = mails.first();
        EXPECT_TRUE(m["tls"].toBool());
        EXPECT_TRUE(m["authenticated"].toBool());
        EXPECT_EQ(m["mail_from"].toString(), LoopbackSmtpServer::user);
        // These are the envelope recipients, one per address, while the To header checked below
        // carries both in one text joined by a comma.
        EXPECT_EQ(m["rcpt_tos"].toArray(), (QJsonArray{"ana@loopback.test", "bia@loopback.test"}));
        EXPECT_EQ(m["from"].toString(), QStringLiteral("Corvane <%1>").arg(LoopbackSmtpServer::user));
        EXPECT_EQ(m["to"].toString(), "ana@loopback.test, bia@loopback.test");
        EXPECT_EQ(m["subject"].toString(), "Evento do UPS");
        EXPECT_EQ(m["content_type"].toString(), "text/html");
        EXPECT_EQ(m["charset"].toString(), "utf-8");
        EXPECT_EQ(m["mime_version"].toString(), "1.0");
        // Trimmed, since the transfer may leave a line break at the end of the body.
        EXPECT_EQ(m["body"].toString().trimmed(), "<p>Olá &amp; até</p>");
    }
}

TEST_F(SmtpFixture, AMailWithATextAlternativeAndAPictureCarriesAllThree)
{
    // alternative[text/plain, related[text/html, image/png]]: a client that
    // shows the HTML finds its picture, one that shows text finds the text.
    LoopbackSmtpServer server(Mode::starttls);
    ASSERT_TRUE(server.isReady());
    SendEmailServiceImpl sender = service(server);
    // The eight signature bytes include CR, LF and a byte above 127, which a transfer as plain
    // text could alter. With 200 filler bytes the picture is 208 bytes long, and that size is
    // compared after decoding.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x');
    EmailMessage message{LoopbackSmtpServer::user,       "Corvane", {"ana@loopback.test"}, "Evento do UPS",
                         "<p><img src=\"cid:logo\"/></p>", "Olá",    {{"logo", "image/png", png}}};
    waitForTask(sender.call(std::move(message), settings(server, false)));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject &m = mails.first();
    EXPECT_EQ(m["content_type"].toString(), "multipart/alternative");
    EXPECT_EQ(m["text"].toString().trimmed(), "Olá");
    EXPECT_EQ(m["html"].toString().trimmed(), "<p><img src=\"cid:logo\"/></p>");
    EXPECT_EQ(m["body"].toString().trimmed(), "<p><img src=\"cid:logo\"/></p>");
    const QJsonArray parts = m["parts"].toArray();
    // The text and the HTML are reported under their own keys, so the picture is the one entry
    // left here.
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject logo = parts.first().toObject();
    EXPECT_EQ(logo["content_type"].toString(), "image/png");
    // The HTML refers to cid:logo; the matching header value is the same id in angle brackets.
    EXPECT_EQ(logo["content_id"].toString(), "<logo>");
    EXPECT_EQ(logo["disposition"].toString(), "inline");
    EXPECT_EQ(logo["size"].toInt(), png.size());
}

TEST_F(SmtpFixture, FailuresMapToTheirErrors)
{
    LoopbackSmtpServer starttls(Mode::starttls, "nobody");
    LoopbackSmtpServer plain(Mode::plain);
    ASSERT_TRUE(starttls.isReady() && plain.isReady());
    SendEmailServiceImpl sender = service(starttls);
    NoStoredServer none;
    SendEmailServiceImpl untrusting(none); // the system's trust anchors only

    expectError<EmailAuthenticationError>(sender.call(mail(), settings(starttls, false, "wrong")),
                                          EmailAuthenticationError().message());
    // One recipient is good and one is refused: the whole mail fails, and the empty mail list at
    // the end shows that the good one got nothing either.
    expectError<InvalidRecipientsError>(sender.call(mail({"ana@loopback.test", "nobody@loopback.test"}),
                                                    settings(starttls, false)));
    // No STARTTLS on offer: nothing is sent in the clear.
    expectError<InternalEmailServerError>(sender.call(mail(), settings(plain, false)),
                                          "Algo deu errado, por favor, tente novamente.");
    // TLS expected, plain server.
    expectError<SecurityProtocolError>(sender.call(mail(), settings(plain, true)));
    // Same server and login as the fixture's sender uses; the missing CA file alone makes the
    // difference.
    expectError<SecurityProtocolError>(untrusting.call(mail(), settings(starttls, false)));
    SmtpServerSettings closed = settings(starttls, false);
    closed.port = LoopbackHttpServer::closedPort();
    expectError<EmailServerConnectionError>(sender.call(mail(), closed));
    EXPECT_TRUE(starttls.mails().isEmpty());
    EXPECT_TRUE(plain.mails().isEmpty());
}

TEST_F(SmtpFixture, BadAddressesAreRefusedBeforeConnecting)
{
    LoopbackSmtpServer server(Mode::starttls);
    ASSERT_TRUE(server.isReady());
    SendEmailServiceImpl sender = service(server);
    // Among the cases are a missing or doubled @, an empty side, brackets, a space and a control
    // character. The one with a line break would add a second RCPT command to the dialogue if it
    // were written out as it stands.
    const QStringList bad{"", "ana", "a@b@c", "@b", "a@", "a@b\r\nRCPT TO:<x@y>", "<a@b>", "a b@c", QString("a@b\x01")};
    // The bad address always travels with a good one, so a single bad entry has to be enough to
    // refuse the mail.
    for (const QString &address : bad)
        expectError<InvalidRecipientsError>(sender.call(mail({"ana@loopback.test", address}), settings(server, false)));
    expectError<InvalidRecipientsError>(sender.call(mail({}), settings(server, false)));
    EmailMessage badSender = mail();
    // A bad sender has its own error type, so callers can tell it from a bad recipient.
    badSender.senderAddress = "x\n@y";
    expectError<InvalidSenderError>(sender.call(badSender, settings(server, false)));
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST_F(SmtpFixture, MissingStoredServerIsAnInternalError)
{
    // Called without settings, the sender falls back on the stored server, and the fixture's
    // storage holds none.
    SendEmailServiceImpl sender(noStored);
    expectError<InternalEmailServerError>(sender.call(mail()), "Algo deu errado, por favor, tente novamente.");
}

TEST_F(SmtpFixture, MailsWaitingOnASilentServerAreBrokenOffWhenTheSenderGoes)
{
    SilentTcpServer silent;
    ASSERT_TRUE(silent.isReady());
    // Time-outs far beyond the wait below: only the sender's going ends them.
    auto sender = std::make_unique<SendEmailServiceImpl>(
        noStored, SendEmailServiceImpl::Options{std::chrono::seconds(300), std::chrono::seconds(300), {}});
    const SmtpServerSettings server{"127.0.0.1", silent.port(), false, LoopbackSmtpServer::user, "pw"};
    const int mails = SendEmailServiceImpl::MaxConcurrentMails + 1; // one still waits for a worker
    auto failed = std::make_shared<int>(0);
    for (int i = 0; i < mails; ++i) {
        // The task and the counter are passed as parameters because a coroutine keeps its
        // parameters in its own frame. Captures would live in this temporary lambda, which is gone
        // at the end of the statement while the coroutine is still waiting.
        [](QCoro::Task<void> sending, std::shared_ptr<int> failed) -> QCoro::Task<void> {
            try {
                co_await std::move(sending);
            } catch (const EmailException &) {
                ++*failed;
            }
        }(sender->call(mail(), server), failed);
    }
    pumpEvents(std::chrono::milliseconds(500));
    // No mail may have failed yet; otherwise the failures counted below would not be due to the
    // sender's going.
    EXPECT_EQ(*failed, 0);
    QElapsedTimer going;
    going.start();
    sender.reset();
    // The limit is a tenth of the 300 second time-outs, which leaves room for a slow machine and
    // still shows that they were not waited for.
    EXPECT_LT(going.elapsed(), 30000) << "the sender waited for its mails' time-outs";
    // The failures reach the waiting coroutines through the event loop, so events are pumped until
    // all have ended, the mail without a worker included.
    EXPECT_TRUE(waitUntil([&] { return *failed == mails; }, std::chrono::seconds(60))) << *failed << " ended";
}

TEST(SendEmailOutcome, ARefusedRecipientIsToldByTheReplyCodeNotByCurlsText)
{
    struct Case {
        const char *name;
        SendEmailServiceImpl::Outcome outcome;
        bool invalidRecipients;
    };
    // The first and the last row share CURLE_SEND_ERROR, so the curl code cannot decide. The last
    // one names RCPT in its text but has reply 451 and an unset flag, and must not count as a
    // refused recipient.
    const std::vector<Case> cases = {
        {"5xx to RCPT", {CURLE_SEND_ERROR, 550, QStringLiteral("whatever the library says"), true}, true},
        {"5xx to RCPT, curl's other wording", {CURLE_WEIRD_SERVER_REPLY, 553, QString(), true}, true},
        {"curl's text alone", {CURLE_SEND_ERROR, 451, QStringLiteral("RCPT failed: 451"), false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool invalid = false;
        try {
            SendEmailServiceImpl::raiseFor(c.outcome);
            ADD_FAILURE() << "no error";
        } catch (const InvalidRecipientsError &) {
            // Caught ahead of EmailException, which accepts every other mail error and leaves
            // invalid false.
            invalid = true;
        } catch (const EmailException &) {
        }
        EXPECT_EQ(invalid, c.invalidRecipients);
    }
}
