#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class AppNotifier;
class LocalStorage;
class OberixMediator;
class Timekeeper;
class TimerHandle;

// Starts the Oberix link when the program starts, if the integration is on
// and configured: without it every event until the user opened the settings
// page would be dropped. A sign-in that fails is told on the in-app error
// stream, where the connection popup offers to retry. One that finds no
// server (the network is not up yet at login) is tried again by itself,
// first after FirstPause, each pause twice the one before, up to
// LongestPause, for as long as the integration is on. Saving the settings
// starts the pauses over; switching the integration off, or a sign-in made
// elsewhere (the settings page, the popup), ends them.
class OberixStartUp : public IStorageObserver
{
public:
    using MediatorSource = std::function<std::shared_ptr<OberixMediator>()>;

    static constexpr std::chrono::milliseconds FirstPause{2000};
    static constexpr std::chrono::milliseconds LongestPause{60000};

    // Starts reading the settings at once, without waiting for them. The
    // mediator is asked for only when the link is to start.
    OberixStartUp(LocalStorage &secureStorage, MediatorSource mediator, AppNotifier &appNotifier,
                  Timekeeper &timekeeper);
    ~OberixStartUp() override;

    OberixStartUp(const OberixStartUp &) = delete;
    OberixStartUp &operator=(const OberixStartUp &) = delete;

    // Whether the first sign-in at start has ended (started, failed or not
    // wanted).
    bool isDone() const { return *m_done; }
    // A later sign-in is waiting for its time.
    bool isRetrying() const { return m_retry != nullptr; }

    // Ends the retries and stops following the settings.
    void dispose();

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

private:
    // One sign-in, if the stored settings want one; `tell`: its failure
    // goes to the in-app error stream.
    QCoro::Task<void> attempt(bool tell);
    void retryAfter(std::chrono::milliseconds pause);
    void stopRetrying();

    LocalStorage &m_storage;
    MediatorSource m_mediator;
    AppNotifier &m_appNotifier;
    Timekeeper &m_timekeeper;
    std::unique_ptr<TimerHandle> m_retry;
    std::chrono::milliseconds m_nextPause = FirstPause;
    // Changes with every new series of sign-ins, so that an attempt still
    // under way from an older one leaves the retries to the new one.
    quint64 m_series = 0;
    bool m_disposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
};
