#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/utils/run_detached.h"
#include "platform/cron/cron_scheduler.h"

#include <QPointer>

ScheduleStatusSavingServiceImpl::ScheduleStatusSavingServiceImpl(
    CronScheduler &scheduler, LocalStorage &storage, StatusSavingTransaction &statusSaving, GetStatusService &status,
    GetConnectionStateService &connection, BatteryChargeService &batteryCharge, QObject *parent)
    : ScheduleStatusSavingService(parent), m_scheduler(scheduler), m_storage(storage), m_statusSaving(statusSaving),
      m_status(status), m_connection(connection), m_batteryCharge(batteryCharge)
{
    reload();
    m_storage.addObserver(this);
    connect(&m_connection, &GetConnectionStateService::connectionStateChanged, this, [this](bool connected) {
        if (connected)
            start();
        else
            cancel();
    });
    // The last reading outlives the replies the link refuses: a row is taken
    // only from a reading that came since the previous row.
    connect(&m_status, &GetStatusService::statusReceived, this, [this](const std::optional<StatusModel> &status) {
        if (!status)
            return;
        m_freshReading = true;
        // The row is dated when the reading came, not when the worker
        // stores it.
        m_readingMs = m_scheduler.clock().epochMs();
    });
}

ScheduleStatusSavingServiceImpl::~ScheduleStatusSavingServiceImpl()
{
    m_storage.removeObserver(this);
    m_job.cancel();
}

QStringList ScheduleStatusSavingServiceImpl::listeningTo() const
{
    return {StorageKeys::isDataRecordingEnabled, StorageKeys::statusRecording};
}

void ScheduleStatusSavingServiceImpl::onUpdate(const QString &, const QVariant &)
{
    cancel();
    m_chosen = true;
    reload();
}

bool ScheduleStatusSavingServiceImpl::isRunning() const
{
    return m_job.isActive();
}

void ScheduleStatusSavingServiceImpl::start()
{
    if (!m_data || m_job.isActive())
        return;
    QPointer<ScheduleStatusSavingServiceImpl> self(this);
    m_job = m_scheduler.schedule(scheduleFor(*m_data->recordingToDatabasePeriod), [self]() -> QCoro::Task<> {
        if (self)
            co_await self->saveToDatabase();
    });
}

void ScheduleStatusSavingServiceImpl::cancel()
{
    m_job.cancel();
    m_job = {};
}

void ScheduleStatusSavingServiceImpl::reload()
{
    runDetached(loadSettings(++m_generation));
}

QCoro::Task<void> ScheduleStatusSavingServiceImpl::loadSettings(quint64 generation)
{
    QPointer<ScheduleStatusSavingServiceImpl> self(this);
    std::optional<bool> enabled;
    std::optional<QString> text;
    bool unreadable = false;
    bool lost = false;
    try {
        if (m_chosen) {
            // The user saved recording settings: what they keep is chosen
            // now, whatever was lost before.
            auto removing = m_storage.remove(StorageKeys::recordingSettingsLost);
            co_await removing;
            if (!self)
                co_return;
        } else {
            auto reading = m_storage.get<bool>(StorageKeys::recordingSettingsLost);
            lost = (co_await reading).value_or(false);
            if (!self)
                co_return;
        }
        enabled = co_await m_storage.get<bool>(StorageKeys::isDataRecordingEnabled);
        if (!self)
            co_return;
        if (enabled.value_or(false)) {
            text = co_await m_storage.get<QString>(StorageKeys::statusRecording);
        }
    } catch (...) {
        // A setting of the wrong type: whether custom recording is on, or
        // what it keeps, cannot be known.
        unreadable = true;
    }
    if (!self || generation != m_generation)
        co_return;

    // A damaged or incomplete record must neither stop recording nor delete
    // history by a retention it does not give; nor must the defaults that
    // took the place of lost settings.
    StatusRecordingModel settings = StatusRecordingModel::defaults();
    bool keepEveryRow = unreadable || lost;
    if (!unreadable && enabled.value_or(false) && text) {
        const std::optional<StatusRecordingModel> stored = StatusRecordingModel::fromJson(*text);
        if (stored && stored->isUsable())
            settings = *stored;
        else
            keepEveryRow = true;
    }
    cancel();
    m_data = settings;
    m_keepEveryRow = keepEveryRow;
    if (m_connection.isConnected())
        start();
    emit settingsApplied();
}

QCoro::Task<void> ScheduleStatusSavingServiceImpl::saveToDatabase()
{
    if (!m_freshReading)
        co_return;
    // Taken whether or not the store succeeds: a retry must not date an old
    // reading anew.
    m_freshReading = false;
    const std::optional<StatusModel> last = m_status.lastStatus();
    const std::optional<double> estimate = m_batteryCharge.value();
    if (!last || !estimate || !m_data)
        co_return;
    const QDateTime takenAt = QDateTime::fromMSecsSinceEpoch(m_readingMs).toLocalTime();
    const StatusModel reading = last->copyWith(*estimate, takenAt);
    std::optional<QString> cutoff;
    if (!m_keepEveryRow)
        cutoff = limitDate(m_scheduler.clock().now(), *m_data).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QPointer<ScheduleStatusSavingServiceImpl> self(this);
    try {
        QCoro::Task<StatusModel> saving = m_statusSaving.call(reading, cutoff);
        const StatusModel saved = co_await saving;
        if (!self)
            co_return;
        if (self->m_storeFailing && self->m_reporter)
            self->m_reporter->recovered(self->m_storeFailure);
        self->m_storeFailing = false;
        emit self->statusSaved(saved);
    } catch (const DatabaseException &error) {
        // A failed store publishes nothing and is told once; the next tick
        // tries again.
        if (self && self->m_reporter) {
            self->m_storeFailing = true;
            self->m_storeFailure = StorageFailureReporter::kindOf(error);
            self->m_reporter->report(error, self->m_statusSaving.sqlite().filePath());
        }
    } catch (...) {
        // A reading without its charge: nothing to store this time.
    }
}

CronSchedule ScheduleStatusSavingServiceImpl::scheduleFor(int seconds)
{
    if (seconds < 60)
        return CronSchedule{.seconds = CronField::every(seconds)};
    if (seconds % 60 == 0)
        return CronSchedule{.minutes = CronField::every(seconds / 60)};
    return CronSchedule{.seconds = CronField::every(seconds % 60), .minutes = CronField::every(seconds / 60)};
}

QDateTime ScheduleStatusSavingServiceImpl::limitDate(const QDateTime &now, const StatusRecordingModel &settings)
{
    const QDateTime local = now.toLocalTime();
    const int units = settings.maxRecordingPeriod.value_or(1);
    switch (settings.recordingInterval.value_or(RecordingInterval::day)) {
    case RecordingInterval::day:
        return local.addSecs(-qint64(units) * 86400);
    case RecordingInterval::week:
        return local.addSecs(-qint64(units) * 604800);
    case RecordingInterval::month:
        return local.addMonths(-units);
    case RecordingInterval::year:
        return local.addYears(-units);
    }
    return local;
}
