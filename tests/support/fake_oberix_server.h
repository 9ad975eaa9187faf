#pragma once

// A loopback fake of the Oberix server under "/ukto/api/v1.1", and the
// program's whole Oberix link over it with its settings in the real keyring
// (a service name of the test's own) and a cron clock driven by hand.
// Header-only.

#include "app/core/data/services/http/implements/http_client.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/oberix/heartbeat_scheduler.h"
#include "app/core/data/services/oberix/implements/authorization_service_impl.h"
#include "app/core/data/services/oberix/implements/heartbeat_service_impl.h"
#include "app/core/data/services/oberix/implements/oberix_event_sender_service_impl.h"
#include "app/core/data/services/oberix/implements/oberix_mediator_impl.h"
#include "app/core/data/services/oberix/implements/send_event_service_impl.h"
#include "app/core/data/services/oberix/implements/update_token_service_impl.h"
#include "app/core/data/services/oberix/oberix_http_decorator.h"
#include "app/core/data/services/oberix/update_token_scheduler.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_cron_clock.h"
#include "support/loopback_http_server.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QJsonObject>
#include <QUuid>

#include <memory>

// Answers each call with the code scripted for it (1000 unless set), or
// never (`hang`), or with a body that is not JSON (`garbage`). Sign-in and
// refresh hand out "token-1", "token-2", ...
class FakeOberixServer
{
public:
    static constexpr const char *prefix = "/ukto/api/v1.1";
    enum class Mode { answer, hang, garbage };

    int authorizeCode = 1000;
    int heartbeatCode = 1000;
    int refreshCode = 1000;
    int pushCode = 1000;
    // Each heartbeat's answer waits for releaseHeartbeats(), so a test can see what stands meanwhile.
    bool holdHeartbeats = false;
    Mode mode = Mode::answer;

    FakeOberixServer()
    {
        m_server.setHandler([this](const LoopbackHttpServer::Request &request) { return answer(request); });
    }

    quint16 port() const { return m_server.port(); }
    LoopbackHttpServer &server() { return m_server; }

    QList<LoopbackHttpServer::Request> requestsTo(const char *call) const
    {
        QList<LoopbackHttpServer::Request> found;
        for (const auto &request : m_server.requests())
            if (request.path == QByteArray(prefix) + call)
                found.append(request);
        return found;
    }
    int heartbeats() const { return int(requestsTo("/account/heartbeat").size()); }
    int heldHeartbeats() const { return m_server.heldCount(); }
    void releaseHeartbeats() { m_server.releaseHeld(); }

private:
    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request &request)
    {
        if (mode == Mode::hang)
            return LoopbackHttpServer::Reply{200, {}, true};
        if (mode == Mode::garbage)
            return LoopbackHttpServer::Reply{200, "<html>gateway</html>", false};
        const QByteArray path = request.path;
        auto tokenReply = [this](int code) {
            QJsonObject reply{{"code", code}, {"desc", "desc"}};
            if (code == 1000)
                reply.insert("data", QJsonObject{{"token", QStringLiteral("token-%1").arg(++m_tokens)},
                                                 {"duration", "1200"}});
            return LoopbackHttpServer::Reply::json(200, reply);
        };
        if (path == QByteArray(prefix) + "/account/authorize")
            return tokenReply(authorizeCode);
        if (path == QByteArray(prefix) + "/account/token/update")
            return tokenReply(refreshCode);
        const bool heartbeat = path.endsWith("/account/heartbeat");
        LoopbackHttpServer::Reply reply =
            LoopbackHttpServer::Reply::json(200, {{"code", heartbeat ? heartbeatCode : pushCode}, {"desc", "desc"}});
        if (heartbeat)
            reply.held = holdHeartbeats;
        return reply;
    }

    LoopbackHttpServer m_server;
    int m_tokens = 0;
};

// The link as the core wires it, over the fake (or over a port on which
// nothing listens), with the Oberix keys in the keyring under a service name
// of its own; they are removed again at the end.
struct OberixLinkRig
{
    static inline const QStringList keys{
        QString(StorageKeys::isOberixEnabled), QString(StorageKeys::oberixDomain), QString(StorageKeys::oberixAccess),
        QString(StorageKeys::oberixSecret),    QString(StorageKeys::oberixTrigger), QString(StorageKeys::oberixSource),
        QString(StorageKeys::oberixToken)};

    explicit OberixLinkRig(quint16 port)
        : http(client, *secure, port, std::chrono::milliseconds(1500))
    {
        mediator = std::make_shared<OberixMediatorImpl>(
            authorization, QList<OberixScheduler *>{&tokenScheduler, &heartbeatScheduler}, sender, *secure, *app);
    }
    ~OberixLinkRig()
    {
        mediator->dispose();
        http.dispose();
        for (const QString &key : keys) {
            try {
                waitForTask(secure->remove(key));
            } catch (...) {
            }
        }
    }

    // What a save would store, straight into the keyring.
    void store(const QString &domain = QStringLiteral("127.0.0.1"), bool enabled = true)
    {
        waitForTask(secure->set(QString(StorageKeys::isOberixEnabled), enabled));
        waitForTask(secure->set(QString(StorageKeys::oberixDomain), domain));
        waitForTask(secure->set(QString(StorageKeys::oberixAccess), QStringLiteral("access-1")));
        waitForTask(secure->set(QString(StorageKeys::oberixSecret), QStringLiteral("secret-1")));
        waitForTask(secure->set(QString(StorageKeys::oberixTrigger), QStringLiteral("T42")));
        waitForTask(secure->set(QString(StorageKeys::oberixSource), QStringLiteral("7")));
    }
    std::optional<QString> read(QLatin1String key) { return waitForTask(secure->get<QString>(QString(key))); }

    // Lets cron time run on to the next heartbeat (seconds 0 and 30).
    void nextHeartbeatTime()
    {
        const QDateTime now = clock->now();
        const int second = now.time().second();
        clock->advance(std::chrono::seconds(second < 30 ? 30 - second : 60 - second));
    }

    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 5, 10, 250)));
    CronScheduler scheduler{clock};
    std::shared_ptr<SecureStorage> secure = std::make_shared<SecureStorage>(
        QStringLiteral("vantelo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    HttpClient client;
    OberixHttpDecorator http;
    AuthorizationServiceImpl authorization{http};
    UpdateTokenServiceImpl updateToken{http};
    std::shared_ptr<HeartbeatServiceImpl> heartbeat = std::make_shared<HeartbeatServiceImpl>(http);
    SendEventServiceImpl sendEvent{http};
    UpdateTokenScheduler tokenScheduler{scheduler, updateToken, *secure};
    HeartbeatScheduler heartbeatScheduler{scheduler, *heartbeat};
    OberixEventSenderServiceImpl sender{*secure, sendEvent};
    std::shared_ptr<AppNotifier> app = std::make_shared<AppNotifier>();
    std::shared_ptr<OberixMediatorImpl> mediator;
};
