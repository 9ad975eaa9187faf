#include "app/core/data/services/status_observer/shutdown_observer_service.h"

#include <QDebug>

#include "app/core/data/errors/event_execution_exception.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/models/event.h"
#include "app/core/utils/run_detached.h"
#include "platform/errors/argument_error.h"
#include "platform/posix/boot_id.h"
#include "platform/timing/timekeeper.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace {

const QString recordDescription = QStringLiteral("Shutdown");
const QString failedAlert = QStringLiteral("Falha no evento");

bool onMainsOrInTest(const StatusModel &reading)
{
    return reading.powerSource() != PowerSource::battery || (reading.status & StatusModel::TestBit);
}

std::chrono::milliseconds until(const QDateTime &from, const QDateTime &to)
{
    return std::chrono::milliseconds(std::max<qint64>(0, from.msecsTo(to)));
}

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
    runDetached(loadRunningShutdown());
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

QCoro::Task<void> ShutdownObserverService::loadRunningShutdown()
{
    QPointer<ShutdownObserverService> self(this);
    std::optional<QString> text;
    try {
        QCoro::Task<std::optional<QString>> reading = m_storage.get<QString>(StorageKeys::runningShutdown);
        text = co_await reading;
    } catch (...) {
        // Unreadable: as if none were running.
    }
    if (!self)
        co_return;
    if (text)
        m_resume = RunningShutdownRecord::fromJson(*text);
    m_runningLoaded = true;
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
    // The first reading after a start decides what becomes of a shutdown
    // that was running when the program ended.
    if (!m_runningLoaded || m_takingBack)
        return;
    if (m_resume) {
        resume(*std::exchange(m_resume, std::nullopt), reading);
        return;
    }
    // A shutdown that is running when the feature is disabled goes on, and
    // a reading on the mains still takes it back.
    if (!m_isEnabled && !m_running)
        return;
    if (onMainsOrInTest(reading)) {
        if (m_running) {
            // Once the UPS has been told to switch off, taking the computer's
            // shutdown back alone would leave it running into a power cut.
            if (m_record.upsSent || m_upsSending)
                runDetached(takeBackAfterUpsCommand());
            else
                runDetached(cancelShutdown());
            m_warningTimer.reset();
        }
        m_userCancelled = false;
        return;
    }
    if (m_running && m_upsPending) {
        // The UPS command that could not go out goes now that the link is back.
        runDetached(sendUpsCommand());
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
            runDetached(record(failedAlert, true));
            raiseError(QString::fromStdString(e.what()), computerFailure());
        }
    });
    // A shutdown under way keeps the delays it started with, whatever is
    // saved meanwhile; they are kept across a restart of the program.
    const QDateTime now = m_timekeeper.now();
    m_record = RunningShutdownRecord{};
    m_record.deadline = now.addSecs(qint64(m_pcAwakeTime) * 60);
    m_record.upsMinutes = m_upsAwakeTime;
    m_record.warningAt = now.addSecs(m_showPopupTime);
    m_record.warningText = remainingText(m_pcAwakeTime, m_showPopupTime);
    m_record.boot = currentBootId();
    storeRunning();
    armUpsTimer(until(now, m_record.deadline));
    runDetached(record(QStringLiteral("Shutdown iniciado"), false));
}

void ShutdownObserverService::resume(const RunningShutdownRecord &stored, const StatusModel &reading)
{
    const QDateTime now = m_timekeeper.now();
    const bool mainsBack = reading.powerSource() == PowerSource::powerGrid;
    if (stored.boot != currentBootId()) {
        // The computer has started again since: its shutdown went with it,
        // and this reading is judged as any first one.
        forgetRunning();
        if (mainsBack)
            runDetached(recordMainsReturn());
        handleShutdown(reading);
        return;
    }
    if (onMainsOrInTest(reading)) {
        // The mains came back while the program was down: the computer's
        // shutdown still scheduled is taken back, and the outage ends.
        forgetRunning();
        if (stored.upsSent) {
            m_record = stored;
            runDetached(takeBackAfterUpsCommand());
        } else if (now < stored.deadline) {
            runDetached(suspendResumed());
        }
        if (mainsBack)
            runDetached(recordMainsReturn());
        return;
    }
    // Still on battery: the same countdown goes on, toward the same moment.
    m_running = true;
    emit stream(true);
    m_record = stored;
    if (!stored.upsSent)
        armUpsTimer(until(now, stored.deadline));
    if (now < stored.warningAt) {
        const QString text = stored.warningText;
        m_warningTimer = m_timekeeper.start(until(now, stored.warningAt), false, [this, text] {
            runDetached(m_notifications.notify(Event{EventType::shutdownInitiated, text}));
        });
    }
}

void ShutdownObserverService::armUpsTimer(std::chrono::milliseconds delay)
{
    // The UPS shuts itself down even when the computer's command failed: the
    // battery will not last anyway.
    m_upsTimer = m_timekeeper.start(delay, false, [this] { runDetached(sendUpsCommand()); });
}

QCoro::Task<void> ShutdownObserverService::sendUpsCommand()
{
    if (m_upsSending)
        co_return;
    m_upsSending = true;
    m_upsPending = false;
    QPointer<ShutdownObserverService> self(this);
    std::optional<QString> failure;
    bool written = false;
    try {
        QCoro::Task<void> sending = m_shutdownUPS.callWithMinutes(double(m_record.upsMinutes));
        co_await sending;
        written = true;
    } catch (const ArgumentError &) {
        // A delay out of range sends nothing; the computer's shutdown stays.
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!self)
        co_return;
    m_upsSending = false;
    // Known even when the mains came back meanwhile: that return waits for
    // it to decide what to take back.
    if (written)
        m_record.upsSent = true;
    emit upsCommandSettled();
    if (!m_running)
        co_return;
    if (failure) {
        // Never written (the link is down): the failure is recorded once, and
        // the command goes at the next reading on battery.
        m_upsPending = true;
        if (!std::exchange(m_upsFailureTold, true)) {
            runDetached(record(failedAlert, true));
            raiseError(*failure, upsFailure());
        }
        co_return;
    }
    if (written)
        storeRunning();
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
    endRunning();
    cancelComputerShutdown();
    m_userCancelled = true;
}

void ShutdownObserverService::endRunning()
{
    m_running = false;
    emit stream(false);
    m_upsTimer.reset();
    m_warningTimer.reset();
    m_upsPending = false;
    m_upsFailureTold = false;
    forgetRunning();
}

void ShutdownObserverService::cancelComputerShutdown()
{
    runDetached(inOrder([this] { return m_shutdownPC.cancel(); }), [this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            raiseError(QString::fromStdString(e.what()), computerFailure());
        }
    });
}

QCoro::Task<void> ShutdownObserverService::cancelShutdown()
{
    cancel();
    co_await recordSuspended();
}

QCoro::Task<void> ShutdownObserverService::suspendResumed()
{
    cancelComputerShutdown();
    co_await recordSuspended();
}

QCoro::Task<void> ShutdownObserverService::takeBackAfterUpsCommand()
{
    QPointer<ShutdownObserverService> self(this);
    // Readings change nothing until it is settled what was taken back.
    m_takingBack = true;
    endRunning();
    while (m_upsSending) {
        co_await qCoro(this, &ShutdownObserverService::upsCommandSettled);
        if (!self)
            co_return;
    }
    if (!m_record.upsSent) {
        // It never reached the UPS: as any return of the mains.
        m_takingBack = false;
        cancelComputerShutdown();
        co_await recordSuspended();
        co_return;
    }

    std::optional<QString> failure;
    try {
        QCoro::Task<void> cancelling = m_shutdownUPS.cancel();
        co_await cancelling;
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!self)
        co_return;
    m_takingBack = false;
    if (!failure) {
        // The UPS keeps its output on: the computer's shutdown is taken back too.
        cancelComputerShutdown();
        co_await recordSuspended();
        co_return;
    }
    // The UPS will still switch off: the computer's shutdown goes on, so
    // that it is down before the power goes.
    runDetached(record(QStringLiteral("Shutdown executado"), false));
    raiseError(*failure, QStringLiteral("A rede elétrica voltou depois do comando de desligamento do UPS, mas o "
                                        "cancelamento não chegou ao UPS: o desligamento do computador foi mantido."));
}

QCoro::Task<void> ShutdownObserverService::recordSuspended()
{
    // Told at once; the record follows as soon as the database takes it.
    runDetached(record(QStringLiteral("Shutdown não executado"), false));
    Event suspended{EventType::shutdownSuspended, std::nullopt};
    co_await m_notifications.notify(std::move(suspended));
}

QCoro::Task<void> ShutdownObserverService::recordMainsReturn()
{
    // No reading saw the mains return, so the outage would never end in the
    // history.
    try {
        QCoro::Task<void> saving = m_records.save(QStringLiteral("Atualização em tempo real"),
                                                  QStringLiteral("Rede elétrica reestabelecida"), false);
        co_await saving;
    } catch (...) {
    }
}

void ShutdownObserverService::storeRunning()
{
    runDetached(m_storage.set(StorageKeys::runningShutdown, m_record.toJson(), false));
}

void ShutdownObserverService::forgetRunning()
{
    runDetached(m_storage.remove(StorageKeys::runningShutdown));
}

QCoro::Task<void> ShutdownObserverService::record(QString alert, bool failure)
{
    try {
        co_await m_records.save(recordDescription, std::move(alert), failure);
    } catch (...) {
    }
}

QString ShutdownObserverService::computerFailure()
{
    return QStringLiteral("O comando de desligamento do computador falhou.");
}

QString ShutdownObserverService::upsFailure()
{
    return QStringLiteral("O comando de desligamento não chegou ao UPS. Ele será enviado quando a conexão com o UPS "
                          "voltar, se a rede elétrica ainda estiver em falha.");
}

void ShutdownObserverService::raiseError(const QString &detail, const QString &message)
{
    // The English detail is for the log; the user reads what failed.
    qWarning().noquote() << "automatic shutdown:" << detail;
    m_notifications.reportError(std::make_exception_ptr(
        EventExecutionException(QStringLiteral("Falha no desligamento automático!"), message)));
}
