#pragma once

#include "app/core/data/services/oberix/oberix_mediator.h"

#include <QList>

#include <memory>

class AppNotifier;
class AuthorizationService;
class LocalStorage;
class OberixEventSenderService;
class OberixScheduler;

// Signs in with the access key and a signature made with the secret key,
// keeps the token, then arms the refresh and heartbeat jobs and allows event
// pushes. A reply code other than 1000 from any of them drops the link.
//
//     co_await mediator.start();   // true: running; false: stored as off
class OberixMediatorImpl : public OberixMediator
{
public:
    // `schedulers`: the token refresh, then the heartbeat. None is owned.
    OberixMediatorImpl(AuthorizationService &authorization, QList<OberixScheduler *> schedulers,
                       OberixEventSenderService &eventSender, LocalStorage &secureStorage, AppNotifier &appNotifier);
    ~OberixMediatorImpl() override;

    QCoro::Task<bool> start() override;
    QCoro::Task<void> stop(std::optional<int> code = std::nullopt) override;
    void dispose() override;

private:
    AuthorizationService &m_authorization;
    QList<OberixScheduler *> m_schedulers;
    OberixEventSenderService &m_eventSender;
    LocalStorage &m_storage;
    AppNotifier &m_appNotifier;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
