#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/status_observer/running_shutdown_record.h"
#include "app/core/models/status_model.h"

#include <QMetaObject>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class EventsAndFailuresSavingHandlerService;
class GetStatusService;
class LocalStorage;
class OutcomeNotifier;
class ShutdownPCEvent;
class ShutdownUPSEvent;
class Timekeeper;
class TimerHandle;

// The automatic shutdown: when the mains fail while it is enabled it
// schedules the computer's shutdown, warns the user and, when that moment
// comes, tells the UPS to switch itself off; when the mains come back first
// it takes the computer's shutdown back, and the UPS command too once it has
// gone out (when that cancel cannot reach the UPS, the computer's shutdown
// is kept, so that no running computer loses its power). A shutdown under
// way is kept in the settings: after a restart of the program it goes on
// toward the same moment while the mains stay failed, and is taken back when
// they have returned.
class ShutdownObserverService : public QObject, public IStorageObserver
{
    Q_OBJECT

public:
    static inline const QString enabledKey = QStringLiteral("is_shutdown_enabled_key");
    static inline const QString awakeTimeKey = QStringLiteral("awake_time_key");
    static inline const QString shutdownTimerKey = QStringLiteral("shutdown_timer");
    static inline const QString popupKey = QStringLiteral("shutdown_popup");

    ShutdownObserverService(GetStatusService &status, LocalStorage &storage, ShutdownUPSEvent &shutdownUPS,
                            EventsAndFailuresSavingHandlerService &records, ShutdownPCEvent &shutdownPC,
                            OutcomeNotifier &notifications, Timekeeper &timekeeper,
                            QObject *parent = nullptr);
    ~ShutdownObserverService() override;

    // The user's cancel of a running automatic shutdown.
    void cancel();
    void dispose();

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    bool isShutdownActive() const { return m_running; }
    // The time left until the computer's shutdown when the warning comes, as
    // minutes ":" seconds without leading zeros ("4:30").
    static QString remainingText(int pcAwakeMinutes, int popupSeconds);
    bool isEnabled() const { return m_isEnabled; }
    // A `shutdown` command is still running.
    bool isCommandRunning() const { return m_commandRunning; }

signals:
    void commandFinished();
    // The UPS command in flight has been written, or has failed.
    void upsCommandSettled();
    // True when an automatic shutdown starts, false when it is cancelled or suspended.
    void stream(bool active);
    void settingsLoaded();

private:
    QCoro::Task<void> loadSettings();
    QCoro::Task<void> loadRunningShutdown();
    void handleShutdown(const StatusModel &reading);
    void startShutdown();
    // The first reading after a start, with the shutdown that was running.
    void resume(const RunningShutdownRecord &stored, const StatusModel &reading);
    void startPopupTimer();
    void armUpsTimer(std::chrono::milliseconds delay);
    QCoro::Task<void> sendUpsCommand();
    QCoro::Task<void> cancelShutdown();
    // The mains are back after the UPS command went out: cancels it ("C")
    // together with the computer's shutdown, or, when the cancel cannot reach
    // the UPS, keeps the computer's shutdown and records it as carried out.
    QCoro::Task<void> takeBackAfterUpsCommand();
    // Takes back a shutdown that the program scheduled before it restarted.
    QCoro::Task<void> suspendResumed();
    // No shutdown under way any more: timers disarmed, nothing kept.
    void endRunning();
    void cancelComputerShutdown();
    QCoro::Task<void> recordSuspended();
    QCoro::Task<void> recordMainsReturn();
    QCoro::Task<void> record(QString alert, bool failure);
    void storeRunning();
    void forgetRunning();
    static QString computerFailure();
    static QString upsFailure();
    void raiseError(const QString &detail, const QString &message);
    // Runs the computer's shutdown commands one after the other, so a quick
    // return of the mains cannot have its "-c" overtaken by the "+N".
    QCoro::Task<void> inOrder(std::function<QCoro::Task<void>()> command);

    GetStatusService &m_status;
    LocalStorage &m_storage;
    ShutdownUPSEvent &m_shutdownUPS;
    EventsAndFailuresSavingHandlerService &m_records;
    ShutdownPCEvent &m_shutdownPC;
    OutcomeNotifier &m_notifications;
    Timekeeper &m_timekeeper;

    bool m_isEnabled = false;
    int m_pcAwakeTime = 1;
    int m_upsAwakeTime = 1;
    int m_showPopupTime = 30;
    std::unique_ptr<TimerHandle> m_upsTimer;
    std::unique_ptr<TimerHandle> m_warningTimer;
    bool m_running = false;
    bool m_userCancelled = false;
    QMetaObject::Connection m_subscription;
    bool m_disposed = false;
    bool m_commandRunning = false;
    // The running shutdown, as stored.
    RunningShutdownRecord m_record;
    bool m_runningLoaded = false;
    std::optional<RunningShutdownRecord> m_resume;
    // The UPS command fell due but was not written; told once.
    bool m_upsPending = false;
    bool m_upsSending = false;
    bool m_upsFailureTold = false;
    bool m_takingBack = false;
};
