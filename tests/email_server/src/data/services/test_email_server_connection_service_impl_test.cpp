/*
 * Runs the test mail service over a real SMTP sender against loopback servers and checks either
 * what a server received or which error came back. The fixture builds the service, typed() builds
 * settings aimed at a running server, and outcome() turns a thrown EmailException into a title and
 * message that can be compared. A server must be ready before its port goes into the settings. The
 * clock is injected, which makes the subject line predictable to the minute.
 */
#include "email_server/src/data/services/test_email_server_connection_service_impl.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "email_server/src/data/services/test_email_html.h"
#include "support/loopback_http_server.h"
#include "support/loopback_smtp_server.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using Mode = LoopbackSmtpServer::Mode;
using Refusal = LoopbackSmtpServer::Refusal;

namespace {

// noStored comes before createSmtpServer because members are initialised in declaration order and
// the second is built from the first. Nothing is ever written to it, so the settings under test
// are those passed to call(). The clock lambda in service() captures this fixture, so a service
// must not be used after its test has ended.
struct TestMailFixture : ::testing::Test {
    MemoryStorage noStored;
    CreateSmtpServer createSmtpServer{noStored};
    const QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 31)};

    // The test mail over a sender that trusts the loopback server's certificate.
    std::shared_ptr<TestEmailServerConnectionServiceImpl> service(const LoopbackSmtpServer &server)
    {
        auto sender = std::make_shared<SendEmailServiceImpl>(
            createSmtpServer,
            SendEmailServiceImpl::Options{std::chrono::seconds(15), std::chrono::seconds(60), server.caFile()});
        return std::make_shared<TestEmailServerConnectionServiceImpl>(sender, [this] { return now; });
    }

    // Complete, valid settings for the given server. Tests that need a bad value change one field
    // of the result, so an error can be traced to that field. The user doubles as the sender
    // address, and two recipients allow one of them to be refused.
    static EmailServerModel typed(const LoopbackSmtpServer &server, bool ssl,
                                  QString password = LoopbackSmtpServer::password)
    {
        return EmailServerModel{"127.0.0.1", server.port(), LoopbackSmtpServer::user, password, ssl,
                                {"ana@loopback.test", "bia@my-company.com"}};
    }

    // The title and message of the error the test mail ends with ("" titles for success).
    std::pair<QString, QString> outcome(TestEmailServerConnectionServiceImpl &test, const EmailServerModel &model)
    {
        // EmailException alone is caught. Another exception type leaves the function and fails the
        // test instead of being mistaken for an expected error.
        try {
            waitForTask(test.call(model));
            return {};
        } catch (const EmailException &error) {
            return {error.title(), error.message()};
        }
    }
};

} // namespace

TEST_F(TestMailFixture, TheTypedSettingsReachTheServerWithTheRightEnvelopeAndHeaders)
{
    // The ssl flag goes with the server mode: false connects in the clear and upgrades through
    // STARTTLS, true speaks TLS from the first byte. Both have to end with an encrypted,
    // authenticated delivery.
    for (const auto [mode, ssl] : {std::pair{Mode::starttls, false}, std::pair{Mode::tls, true}}) {
        LoopbackSmtpServer server(mode);
        ASSERT_TRUE(server.isReady());
        auto test = service(server);
        waitForTask(test->call(typed(server, ssl)));

        const QList<QJsonObject> mails = server.mails();
        ASSERT_EQ(mails.size(), 1);
        const QJsonObject &m = mails.first();
        EXPECT_TRUE(m["tls"].toBool());
        EXPECT_TRUE(m["authenticated"].toBool());
        EXPECT_EQ(m["mail_from"].toString(), LoopbackSmtpServer::user);
        EXPECT_EQ(m["rcpt_tos"].toArray(), (QJsonArray{"ana@loopback.test", "bia@my-company.com"}));
        EXPECT_EQ(m["from"].toString(), QStringLiteral("Corvane <%1>").arg(LoopbackSmtpServer::user));
        EXPECT_EQ(m["to"].toString(), "ana@loopback.test, bia@my-company.com");
        // Derived from the fixed clock: 5 March 2024 at 14:07:31 becomes 05/03/2024 14:07, day
        // first and with the seconds dropped.
        EXPECT_EQ(m["subject"].toString(), "Teste de conexão do UPS 05/03/2024 14:07");
        EXPECT_EQ(m["content_type"].toString(), "multipart/alternative");
        EXPECT_EQ(m["text"].toString().trimmed(), "This is the plain text.\nThis is line 2 of the text part.");
        // Trimmed on both sides, so line ends added around the part in transit do not count as a
        // difference.
        EXPECT_EQ(m["html"].toString().trimmed(), testEmailHtml().trimmed());
        EXPECT_TRUE(m["html"].toString().contains("Teste realizado com sucesso, agora o UPS poderá enviar alertas"));
    }
}

TEST_F(TestMailFixture, EachFailureEndsInItsPortugueseError)
{
    LoopbackSmtpServer refusesAuth(Mode::starttls, QString(), Refusal::auth);
    LoopbackSmtpServer refusesRcpt(Mode::starttls, QStringLiteral("bia@"));
    LoopbackSmtpServer refusesData(Mode::starttls, QString(), Refusal::data);
    LoopbackSmtpServer noStartTls(Mode::plain);
    ASSERT_TRUE(refusesAuth.isReady() && refusesRcpt.isReady() && refusesData.isReady() && noStartTls.isReady());

    EmailServerModel closed = typed(refusesAuth, false);
    // The rest of the model stays valid, so the connection itself is what fails in the last case.
    closed.port = LoopbackHttpServer::closedPort();
    const QString internal = QStringLiteral("Erro!");
    struct Case {
        const char *name;
        LoopbackSmtpServer *server;
        EmailServerModel model;
        QString title;
        QString message;
    };
    const QList<Case> cases{
        {"login refused", &refusesAuth, typed(refusesAuth, false), "Falha de autenticação",
         "Verifique se os campos usuário e senha do servidor SMTP foram preenchidos corretamente."},
        {"recipient refused", &refusesRcpt, typed(refusesRcpt, false), "E-mail destinatário é inválido",
         "Verifique se o e-mail do destinatário está preenchido corretamente."},
        {"message refused", &refusesData, typed(refusesData, false), internal,
         "Ocorreu um problema na conexão com o servidor de e-mail ou o servidor de e-mail respondeu de forma "
         "inesperada, por favor, tente novamente."},
        {"no STARTTLS on offer: nothing in the clear", &noStartTls, typed(noStartTls, false), internal,
         "Algo deu errado, por favor, tente novamente."},
        {"SSL asked of a plain server", &noStartTls, typed(noStartTls, true),
         "Falha no protocolo de negociação de segurança",
         "Verifique se o servidor de e-mail necessita da ativação do SSL e configure adequadamente."},
        {"nobody listening", &refusesAuth, closed, "Falha na conexão com o servidor de e-mail!",
         "Verifique se o servidor de e-mail e a porta SMTP foram preenchidos corretamente e tente novamente."},
    };
    // The service is built anew for each case because the certificate it trusts belongs to that
    // case's server.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto test = service(*c.server);
        const auto [title, message] = outcome(*test, c.model);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(message, c.message);
    }
    // A refusal at any stage must leave no accepted message behind, including the case where the
    // first recipient was fine and the second was refused.
    for (auto *server : {&refusesAuth, &refusesRcpt, &refusesData, &noStartTls})
        EXPECT_TRUE(server->mails().isEmpty());
}

TEST_F(TestMailFixture, AddressesAreCheckedBeforeConnecting)
{
    LoopbackSmtpServer server(Mode::starttls);
    ASSERT_TRUE(server.isReady());
    auto test = service(server);
    // In order: two addresses in one string, a domain label starting with a hyphen, a domain
    // without a dot, a space inside the address, and a line break that would smuggle a second SMTP
    // command into the session.
    const QStringList bad{"a@b.com, x@y.com", "ana@-x.com", "ana@x", "ana @x.com", "ana@x.com\r\nRCPT TO:<y@z.com>"};
    for (const QString &address : bad) {
        SCOPED_TRACE(address.toStdString());
        EmailServerModel model = typed(server, false);
        model.recipients = {address};
        EXPECT_EQ(outcome(*test, model).first, "E-mail destinatário é inválido");
        // The model is rebuilt so that the recipients are valid again; otherwise the recipient
        // error could hide the sender's.
        model = typed(server, false);
        model.username = address; // the sender
        EXPECT_EQ(outcome(*test, model),
                  (std::pair<QString, QString>{"E-mail remetente é inválido",
                                               "Verifique se o e-mail do remetente (Usuário SMTP) está preenchido "
                                               "corretamente."}));
    }
    EmailServerModel none = typed(server, false);
    // An empty list gets the same title as a malformed recipient, not a separate error.
    none.recipients.clear();
    EXPECT_EQ(outcome(*test, none).first, "E-mail destinatário é inválido");
    EXPECT_TRUE(server.mails().isEmpty());
}
