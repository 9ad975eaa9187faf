/*
 * Tests the feature joined to the rest of the application instead of alone. One test drives the
 * router and leaves the page while a connection is still open, checking that the state holder
 * closes and is later freed. The other puts the page's state holder and the core's notification
 * chain over the same two in-memory stores, so that what one side saves decides what the other
 * mails. Both depend on a running event loop, which is why nearly every step is followed by a
 * wait.
 */
#include "email_server/src/email_server_module.h"

#include "app/app_module.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "app/core/ui/popups/dialog_host.h"
#include "email_server/src/data/services/test_email_server_connection_service_impl.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "email_server/src/ui/views/email_server_step_one_view.h"
#include "platform/modular/router.h"
#include "support/email_server_fixture.h"
#include "support/loopback_smtp_server.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the data directory at a temporary folder so the full application module does not touch
// the user's own files. It has to exist before the router is built. The destructor body runs
// before the members are destroyed, so the variable is put back before the folder is deleted.
struct TemporaryDataHome {
    TemporaryDataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~TemporaryDataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

// Null both when the router shows no page and when the current one has no EmailServerPage inside.
// The test waits on it in both directions, for arriving and for leaving.
EmailServerPage *pageOf(Router &router)
{
    QWidget *page = router.currentPage();
    return page ? page->findChild<EmailServerPage *>() : nullptr;
}

} // namespace

TEST(EmailServerModuleTest, LeavingTheRouteWhileTheTestMailIsOnItsWay)
{
    TemporaryDataHome home;
    // Takes the connection and stays silent: the mail is on its way.
    QTcpServer silent;
    // No port is given, so the system picks a free one; serverPort() supplies it to the model
    // below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // returns null. The sockets remain children of the server, and the list merely keeps their
        // addresses.
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held.append(socket);
    });

    Router router(std::make_unique<AppModule>());
    QWidget window;
    window.resize(1280, 800);
    ASSERT_TRUE(router.start());
    ASSERT_TRUE(router.navigate(QStringLiteral("/email_server/")));
    ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr; }));
    EmailServerPage *page = pageOf(router);
    // A weak pointer, because a strong one held by the test would keep the holder alive and the
    // expiry check further down could not succeed.
    std::weak_ptr<EmailServerBloc> bloc = page->bloc();
    page->bloc()->add<EnableEvent>();
    EmailServerModel model = sampleEmailServerRecord();
    model.server = QStringLiteral("127.0.0.1");
    model.port = silent.serverPort();
    page->bloc()->add<TestEmailServerConnectionEvent>(model);
    // An accepted connection proves the mail has really started; leaving earlier would test a
    // different situation.
    ASSERT_TRUE(waitUntil([&] { return !held.isEmpty(); }));
    ASSERT_TRUE(page->bloc()->stateIs<TestingEmailServerState>());

    // Away from the page: the module goes, its holder closes.
    ASSERT_TRUE(router.navigate(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return pageOf(router) == nullptr; }));
    // Either answer will do here: the holder is already freed, or it is closed but kept alive by
    // the handler still waiting for the mail.
    ASSERT_TRUE(waitUntil([&] { return !bloc.lock() || bloc.lock()->isClosed(); }));
    // The mail's end comes afterwards and touches nothing that is gone.
    for (QTcpSocket *socket : held)
        socket->abort();
    // Aborting the sockets ends the mail's wait, the handler finishes and drops the last
    // reference. The limit is generous because the mail has to fail first.
    EXPECT_TRUE(waitUntil([&] { return bloc.expired(); }, std::chrono::seconds(30)));
    pumpEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(router.currentPath(), "/");

    // Coming back starts afresh.
    ASSERT_TRUE(router.navigate(QStringLiteral("/email_server/")));
    ASSERT_TRUE(waitUntil([&] { return pageOf(router) != nullptr; }));
    EXPECT_FALSE(pageOf(router)->bloc()->hasSavedSettings());
    ASSERT_TRUE(router.navigate(QStringLiteral("/")));
}

// The settings the page stores are what the core mails with: a core event
// reaches the server only when its alert was chosen.
TEST(EmailServerModuleTest, AfterASaveTheCoreMailsOnlyTheChosenAlerts)
{
    LoopbackSmtpServer server(LoopbackSmtpServer::Mode::starttls);
    ASSERT_TRUE(server.isReady());
    auto prefs = std::make_shared<MemoryStorage>();
    auto secure = std::make_shared<MemoryStorage>();

    // The core side: configuration, notifier and dispatch over the same stores.
    CreateSmtpServer createSmtpServer(*secure);
    // The sender is shared by the core notifier and the page's test mail, so both reach the same
    // server and the mail count covers both.
    auto sender = std::make_shared<SendEmailServiceImpl>(
        createSmtpServer,
        SendEmailServiceImpl::Options{std::chrono::seconds(15), std::chrono::seconds(60), server.caFile()});
    EmailNotifierConfiguration emailConfig(*prefs);
    TelegramNotifierConfiguration telegramConfig(*prefs);
    OberixNotificationConfiguration oberixConfig(*secure);
    EmailNotifier emailNotifier(*sender, *secure);
    AppNotifier app;
    NotificationMediator mediator(emailConfig, telegramConfig, oberixConfig, QList<INotifier *>{&emailNotifier}, app);
    pumpEvents(std::chrono::milliseconds(100));

    // The page's side: the state holder with the real test mail.
    auto enabled = std::make_shared<EmailAlertsEnabledStateService>(prefs);
    ASSERT_TRUE(waitUntil([&] { return enabled->isEnabled().has_value(); }));
    auto bloc = makeEmailServerBloc(prefs, secure, std::make_shared<TestEmailServerConnectionServiceImpl>(sender),
                                    enabled);
    const EmailServerModel model{"127.0.0.1", server.port(), LoopbackSmtpServer::user, LoopbackSmtpServer::password,
                                 false, {"ana@loopback.test"}};
    bloc->add<LoadEmailServerSettingsEvent>();
    bloc->add<EnableEvent>();
    bloc->add<TestEmailServerConnectionEvent>(model);
    ASSERT_TRUE(waitUntil([&] {
        // stateAs gives null for other state types, so the pointer is tested before the status is
        // read. The same type also reports the sending phase, hence the check for success.
        const auto *state = bloc->stateAs<TestingEmailServerState>();
        return state && state->status == EmailServerTestStatus::success;
    }));
    ASSERT_EQ(server.mails().size(), 1); // the test mail
    bloc->add<SaveEmailServerSettingsEvent>(model);
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<InitialAlertsState>(); }));
    bloc->add<LoadEmailServerAlertsEvent>();
    ASSERT_TRUE(waitUntil([&] { return bloc->alertsLoaded(); }));
    bloc->add<ToggleAlertEvent>(0, true);        // "Rede elétrica"
    bloc->add<ToggleSubAlertEvent>(true, 0, 1);  // without "Rede elétrica reestabelecida"
    bloc->add<SaveAlertsEvent>();
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<SuccessSavingAlertsState>(); }));

    // The first event is chosen, the second was unticked within the same alert, and the third
    // belongs to an alert that was not selected. One mail is therefore expected on top of the test
    // mail: 1 + 1 = 2.
    for (EventType type : {EventType::gridFailure, EventType::gridReestablished, EventType::temperature})
        waitForTask(mediator.call(Event{type, std::nullopt}));
    ASSERT_TRUE(waitUntil([&] { return server.mails().size() >= 2; }));
    // The wait above ends as soon as two mails are there. This extra time lets an unwanted third
    // arrive before the exact count is checked.
    pumpEvents(std::chrono::milliseconds(300));
    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[1]["subject"].toString(), "Evento do UPS");
    EXPECT_EQ(mails[1]["rcpt_tos"].toArray(), QJsonArray{"ana@loopback.test"});
    EXPECT_TRUE(mails[1]["body"].toString().contains(EventType(EventType::gridFailure).title()));

    // Switched off: nothing more goes out.
    bloc->add<PreventiveDisableEvent>(1);
    bloc->add<DisableEvent>();
    ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<EmailServerSettingsSuccessState>(); }));
    waitForTask(mediator.call(Event{EventType::gridFailure, std::nullopt}));
    pumpEvents(std::chrono::milliseconds(300));
    EXPECT_EQ(server.mails().size(), 2);
    bloc->close();
}
