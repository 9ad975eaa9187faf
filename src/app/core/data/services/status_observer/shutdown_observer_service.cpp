#include "app/core/data/services/status_observer/shutdown_observer_service.h"

#include <QDebug>

#include "app/core/data/errors/event_execution_exception.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/models/event.h"
#include "app/core/utils/run_detached.h"
#include "platform/timing/timekeeper.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace {

const QString recordDescription = QStringLiteral("Shutdown");

} // namespace

ShutdownObserverService::ShutdownObserverService(GetStatusService &status, LocalStorage &storage,
                                                 ShutdownUPSEvent &shutdownUPS,
                                                 EventsAndFailuresSavingHandlerService &records,
                                                 ShutdownPCEvent &shutdownPC, OutcomeNotifier &notifications,
                                                 Timekeeper &timekeeper, QObject *parent)
    : QObject(parent), m_status(status), m_storage(storage), m_shutdownUPS(shutdownUPS), m_records(records),
      m_shutdownPC(shutdownPC), m_notifications(notifications), m_timekeeper(timekeeper)
{
    runDetached(loadSettings());
    m_subscription = connect(&m_status, &GetStatusService::statusReceived, this,
                             [this](const std::optional<StatusModel> &reading) {
                                 if (reading)
                                     handleShutdown(*reading);
                             });
    m_storage.addObserver(this);
}

ShutdownObserverService::~ShutdownObserverService()
{
    dispose();
}

void ShutdownObserverService::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(m_subscription);
    m_storage.removeObserver(this);
}

QStringList ShutdownObserverService::listeningTo() const
{
    return {enabledKey, awakeTimeKey, shutdownTimerKey, popupKey};
}

QCoro::Task<void> ShutdownObserverService::loadSettings()
{
    // The store may answer after this observer is gone.
    QPointer<ShutdownObserverService> self(this);
    try {
        const bool enabled = (co_await m_storage.get<bool>(enabledKey)).value_or(false);
        if (!self)
            co_return;
        m_isEnabled = enabled;
        if (m_isEnabled) {
            auto awake = m_storage.get<int>(awakeTimeKey);
            auto timer = m_storage.get<int>(shutdownTimerKey);
            auto popup = m_storage.get<int>(popupKey);
            const int pcAwake = (co_await std::move(awake)).value_or(1);
            const int upsAwake = (co_await std::move(timer)).value_or(1);
            const int popupTime = (co_await std::move(popup)).value_or(30);
            if (!self)
                co_return;
            m_pcAwakeTime = pcAwake;
            m_upsAwakeTime = upsAwake;
            m_showPopupTime = popupTime;
        }
    } catch (...) {
    }
    if (self)
        emit settingsLoaded();
}

void ShutdownObserverService::onUpdate(const QString &key, const QVariant &value)
{
    runDetached(loadSettings());
    if (key == enabledKey)
        m_isEnabled = value.toBool();
    else if (key == awakeTimeKey && value.isValid())
        m_pcAwakeTime = value.toInt();
    else if (key == shutdownTimerKey && value.isValid())
        m_upsAwakeTime = value.toInt();
    else if (key == popupKey && value.isValid())
        m_showPopupTime = value.toInt();
}

void ShutdownObserverService::handleShutdown(const StatusModel &reading)
{
    // A shutdown that is running when the feature is disabled goes on, and
    // a reading on the mains still takes it back.
    if (!m_isEnabled && !m_running)
        return;
    const bool onMainsOrTest = reading.powerSource() != PowerSource::battery || (reading.status & StatusModel::TestBit);
    if (onMainsOrTest) {
        if (m_running) {
            runDetached(cancelShutdown());
            m_warningTimer.reset();
        }
        m_userCancelled = false;
        return;
    }
    if (m_isEnabled && !m_userCancelled && !m_running) {
        startShutdown();
        startPopupTimer();
    }
}

void ShutdownObserverService::startShutdown()
{
    m_running = true;
    emit stream(true);

    // The shutdown and the UPS timer come first; the record follows in the
    // background, so a slow or failing insert can never hold them up.
    const int minutes = m_pcAwakeTime;
    runDetached(inOrder([this, minutes] { return m_shutdownPC.callWithMinutes(minutes); }), [this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            runDetached(record(QStringLiteral("Falha no evento"), true));
            raiseError(QString::fromStdString(e.what()));
        }
    });
    // A shutdown under way keeps the delays it started with, whatever is
    // saved meanwhile.
    const int upsMinutes = m_upsAwakeTime;
    m_upsTimer = m_timekeeper.start(std::chrono::minutes(m_pcAwakeTime), false, [this, upsMinutes] {
        // The UPS shuts itself down even when the computer's command
        // failed: the battery will not last anyway.
        try {
            m_shutdownUPS.callWithMinutes(double(upsMinutes));
        } catch (...) {
            // A delay out of range sends nothing; the computer's shutdown stays.
        }
    });
    runDetached(record(QStringLiteral("Shutdown iniciado"), false));
}

QCoro::Task<void> ShutdownObserverService::inOrder(std::function<QCoro::Task<void>()> command)
{
    // A command still running at quit outlives this observer: it then
    // reports to no one.
    QPointer<ShutdownObserverService> self(this);
    while (m_commandRunning) {
        co_await qCoro(this, &ShutdownObserverService::commandFinished);
        if (!self)
            co_return;
    }
    m_commandRunning = true;
    std::exception_ptr failure;
    try {
        co_await command();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_commandRunning = false;
    emit commandFinished();
    if (failure)
        std::rethrow_exception(failure);
}

QString ShutdownObserverService::remainingText(int pcAwakeMinutes, int popupSeconds)
{
    // A warning that comes after the shutdown itself has nothing left to count.
    const int left = std::max(0, pcAwakeMinutes * 60 - popupSeconds);
    return QStringLiteral("%1:%2").arg(left / 60).arg(left % 60);
}

void ShutdownObserverService::startPopupTimer()
{
    const int pcMinutes = m_pcAwakeTime;
    const int popupSeconds = m_showPopupTime;
    m_warningTimer = m_timekeeper.start(std::chrono::seconds(popupSeconds), false, [this, pcMinutes, popupSeconds] {
        const QString text = remainingText(pcMinutes, popupSeconds);
        runDetached(m_notifications.notify(Event{EventType::shutdownInitiated, text}));
    });
}

void ShutdownObserverService::cancel()
{
    m_running = false;
    emit stream(false);
    m_upsTimer.reset();
    m_warningTimer.reset();
    runDetached(inOrder([this] { return m_shutdownPC.cancel(); }), [this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            raiseError(QString::fromStdString(e.what()));
        }
    });
    m_userCancelled = true;
}

QCoro::Task<void> ShutdownObserverService::cancelShutdown()
{
    cancel();
    QPointer<ShutdownObserverService> self(this);
    co_await record(QStringLiteral("Shutdown não executado"), false);
    if (!self)
        co_return;
    Event suspended{EventType::shutdownSuspended, std::nullopt};
    co_await m_notifications.notify(std::move(suspended));
}

QCoro::Task<void> ShutdownObserverService::record(QString alert, bool failure)
{
    try {
        co_await m_records.save(recordDescription, std::move(alert), failure);
    } catch (...) {
    }
}

void ShutdownObserverService::raiseError(const QString &message)
{
    // The English detail is for the log; the user reads what failed.
    qWarning().noquote() << "automatic shutdown:" << message;
    m_notifications.reportError(std::make_exception_ptr(EventExecutionException(
        QStringLiteral("Falha no desligamento automático!"),
        QStringLiteral("O comando de desligamento do computador falhou."))));
}
