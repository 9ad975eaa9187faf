#pragma once

#include <QCoroTask>

#include <functional>
#include <memory>

class AppNotifier;
class LocalStorage;
class OberixMediator;

// Starts the Oberix link when the program starts, if the integration is on
// and configured: without it every event until the user opened the settings
// page would be dropped. A sign-in that fails goes to the in-app error
// stream, where the connection popup offers to retry.
class OberixStartUp
{
public:
    using MediatorSource = std::function<std::shared_ptr<OberixMediator>()>;

    // Starts reading the settings at once, without waiting for them. The
    // mediator is asked for only when the link is to start.
    OberixStartUp(LocalStorage &secureStorage, MediatorSource mediator, AppNotifier &appNotifier);
    ~OberixStartUp();

    OberixStartUp(const OberixStartUp &) = delete;
    OberixStartUp &operator=(const OberixStartUp &) = delete;

    // Whether the start-up look has ended (started, failed or not wanted).
    bool isDone() const { return *m_done; }

private:
    QCoro::Task<void> run();

    LocalStorage &m_storage;
    MediatorSource m_mediator;
    AppNotifier &m_appNotifier;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
};
