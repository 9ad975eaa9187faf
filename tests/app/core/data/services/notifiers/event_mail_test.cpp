// A real event mail, end to end: the notifier, the template, the MIME form
// and the loopback SMTP server, which parses it back.
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/email_notifier.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "app/core/models/email_server_model.h"
#include "support/loopback_smtp_server.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct EventMail : ::testing::Test {
    // The members are declared in the order they depend on each other: the sender takes the CA
    // file of the server and is given createSmtp, which in turn is given the store, so all three
    // have to be constructed before it.
    LoopbackSmtpServer server{LoopbackSmtpServer::Mode::starttls};
    MemoryStorage secure;
    CreateSmtpServer createSmtp{secure};
    SendEmailServiceImpl sender{createSmtp, {std::chrono::seconds(15), std::chrono::seconds(60), server.caFile()}};

    // Stores the server record as compact JSON. The port comes from the loopback server at the
    // time of the call, so the tests check isReady() first and call this before they send.
    void storeServer()
    {
        const EmailServerModel model{"127.0.0.1", server.port(), LoopbackSmtpServer::user, LoopbackSmtpServer::password,
                                     false, {"ana@loopback.test"}};
        secure.put(StorageKeys::emailServer, QString::fromUtf8(QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact)));
    }
};

} // namespace

TEST_F(EventMail, EveryPictureTheMailShowsTravelsWithIt)
{
    ASSERT_TRUE(server.isReady());
    storeServer();
    EmailNotifier notifier(sender, secure);
    waitForTask(notifier.send(Event{EventType::gridFailure, std::nullopt}));

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject &mail = mails.first();
    EXPECT_EQ(mail["content_type"].toString(), "multipart/related");
    EXPECT_EQ(mail["subject"].toString(), "Evento do UPS");
    EXPECT_EQ(mail["charset"].toString(), "utf-8");
    const QString body = mail["body"].toString();
    EXPECT_TRUE(body.contains(QStringLiteral("Falha na rede elétrica!")));

    QStringList cids;
    // The capture ends at a quote, white space or a closing angle bracket, so src="cid:logo"
    // yields logo.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("cid:([^\"'\\s>]+)")).globalMatch(body))
        cids << m.captured(1);
    // With no references the loop below would check nothing and the test would pass, so an empty
    // list has to fail here.
    ASSERT_FALSE(cids.isEmpty());
    const QJsonArray parts = mail["parts"].toArray();
    for (const QString &cid : cids) {
        SCOPED_TRACE(cid.toStdString());
        bool found = false;
        for (const QJsonValue &value : parts) {
            const QJsonObject part = value.toObject();
            // A Content-ID header wraps the identifier in angle brackets while a cid: reference
            // leaves them out, so they are added before the comparison.
            if (part["content_id"].toString() != QLatin1Char('<') + cid + QLatin1Char('>'))
                continue;
            found = true;
            EXPECT_EQ(part["content_type"].toString(), "image/png");
            EXPECT_EQ(part["disposition"].toString(), "inline");
            EXPECT_TRUE(part["png"].toBool());
            // The lower bound turns away a part that has the right headers but next to no picture
            // data.
            EXPECT_GT(part["size"].toInt(), 100);
        }
        EXPECT_TRUE(found) << "no part for cid:" << cid.toStdString();
    }
}

TEST_F(EventMail, AnEventRaisedBeforeTheFirstSettingsReadStillGoesOut)
{
    ASSERT_TRUE(server.isReady());
    storeServer();
    // The keyring answers late: the mail waits for it instead of failing.
    secure.setReadDelay(std::chrono::milliseconds(800));
    EmailNotifier notifier(sender, secure);
    EXPECT_NO_THROW(waitForTask(notifier.send(Event{EventType::lowBattery, std::nullopt})));
    // Exactly one mail: the late store must neither lose it nor cause a second one.
    EXPECT_EQ(server.mails().size(), 1);
}
