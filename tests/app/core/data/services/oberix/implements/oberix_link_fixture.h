/*
 * Joins the real Oberix sign-in, heartbeat, token refresh and event push code to a local server
 * whose replies are steered by plain fields. A test sets a code, then starts the mediator,
 * advances the clock or sends an event; the request reaches answer(), and the outcome is read from
 * the recorded requests, the stored token and the collected errors. The constructor fills the
 * store and sets the handler before it builds the mediator, and the members are declared after the
 * ones they are given. Its callbacks capture its address, so it has to stay where it was
 * constructed.
 */
#pragma once

#include "app/core/data/services/http/implements/http_client.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/oberix_notifier.h"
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
#include "support/memory_storage.h"

#include <QJsonObject>

#include <exception>
#include <memory>

// The whole Oberix link against a loopback fake of the server, on a cron
// clock driven by hand. Each call answers with the code set for it; sign-in
// and refresh hand out "token-1", "token-2", ...
struct OberixLinkFixture {
    static constexpr const char *prefix = "/ukto/api/v1.1";

    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 5, 10, 250)));
    CronScheduler scheduler{clock};
    LoopbackHttpServer server;
    MemoryStorage secure;
    HttpClient client;
    OberixHttpDecorator http{client, secure, server.port(), std::chrono::milliseconds(1500)};
    AuthorizationServiceImpl authorization{http};
    UpdateTokenServiceImpl updateToken{http};
    HeartbeatServiceImpl heartbeat{http};
    SendEventServiceImpl sendEvent{http};
    UpdateTokenScheduler tokenScheduler{scheduler, updateToken, secure};
    HeartbeatScheduler heartbeatScheduler{scheduler, heartbeat};
    OberixEventSenderServiceImpl sender{secure, sendEvent};
    OberixNotifier notifier{sender};
    AppNotifier app;
    std::unique_ptr<OberixMediatorImpl> mediator;
    QList<std::exception_ptr> errors;

    // These fields are read when a request arrives and not when the link starts, so a test can let
    // the sign-in succeed and then change a code to have the next heartbeat refused. 1000 is the
    // accepting code.
    int authorizeCode = 1000;
    bool authorizeWithData = true;
    int heartbeatCode = 1000;
    int refreshCode = 1000;
    int pushCode = 1000;
    int tokens = 0;

    OberixLinkFixture()
    {
        secure.put(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
        secure.put(QString(StorageKeys::isOberixEnabled), QStringLiteral("true"));
        secure.put(QString(StorageKeys::oberixAccess), QStringLiteral("access-1"));
        secure.put(QString(StorageKeys::oberixSecret), QStringLiteral("secret-1"));
        secure.put(QString(StorageKeys::oberixTrigger), QStringLiteral("T42"));
        secure.put(QString(StorageKeys::oberixSource), QStringLiteral("7"));
        // The decorator read its domain at construction, before the keys
        // above existed.
        http.onUpdate(QString(StorageKeys::oberixDomain), QStringLiteral("127.0.0.1"));
        server.setHandler([this](const LoopbackHttpServer::Request &request) { return answer(request); });
        mediator = std::make_unique<OberixMediatorImpl>(
            authorization, QList<OberixScheduler *>{&tokenScheduler, &heartbeatScheduler}, sender, secure, app);
        // A functor connected without a context object runs directly when the signal is emitted,
        // so the list keeps the order in which the errors were reported.
        QObject::connect(&app, &AppNotifier::errorAdded, [this](std::exception_ptr error) { errors.append(error); });
    }

    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request &request)
    {
        const QByteArray path = request.path;
        // The number rises just for replies that carry data, so a refused call uses up no token:
        // the first accepted sign-in gives token-1 and a refresh after it token-2.
        auto tokenReply = [this](int code, bool withData) {
            QJsonObject reply{{"code", code}, {"desc", "desc"}};
            if (withData)
                reply.insert("data", QJsonObject{{"token", QStringLiteral("token-%1").arg(++tokens)},
                                                 {"duration", "1200"}});
            // A refusal travels in the code field of the body; the HTTP status stays 200.
            return LoopbackHttpServer::Reply::json(200, reply);
        };
        if (path == QByteArray(prefix) + "/account/authorize")
            return tokenReply(authorizeCode, authorizeWithData && authorizeCode == 1000);
        if (path == QByteArray(prefix) + "/account/token/update")
            return tokenReply(refreshCode, refreshCode == 1000);
        // A path that is neither sign-in, refresh nor heartbeat falls to pushCode.
        const int code = path.endsWith("/account/heartbeat") ? heartbeatCode : pushCode;
        return LoopbackHttpServer::Reply::json(200, {{"code", code}, {"desc", "desc"}});
    }

    // Compares the whole path, prefix included. The matches are copied into a new list, so they
    // stay usable after the server's own record is cleared.
    QList<LoopbackHttpServer::Request> requestsTo(const char *call) const
    {
        QList<LoopbackHttpServer::Request> found;
        for (const auto &request : server.requests())
            if (request.path == QByteArray(prefix) + call)
                found.append(request);
        return found;
    }

    // Keeps a missing key apart from a stored empty text: once the link is dropped, the tests
    // expect nullopt.
    std::optional<QString> storedToken() const
    {
        if (!secure.contains(QString(StorageKeys::oberixToken)))
            return std::nullopt;
        return secure.value(QString(StorageKeys::oberixToken)).toString();
    }
};
