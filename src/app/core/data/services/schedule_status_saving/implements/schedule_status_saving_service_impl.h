#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/schedule_status_saving/schedule_status_saving_service.h"
#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/models/status_recording_model.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/cron/cron_schedule.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <optional>

class BatteryChargeService;
class CronScheduler;
class GetConnectionStateService;
class GetStatusService;
class LocalStorage;
class StatusSavingTransaction;
class StorageFailureReporter;

// Records the status history on its own cron job: every
// `recordingToDatabasePeriod` seconds the last reading and the current charge
// estimate are inserted and, in the same transaction, the rows at or before
// the retention cut-off are deleted. It follows "is_data_recording_enabled"
// and "status_recording_key"; without custom recording it records every 60
// seconds and keeps one day. With a record that is damaged or incomplete, or
// while the settings store marks the recording settings as lost (it started
// on its defaults), it records every 60 seconds and removes nothing, until
// recording settings are saved again. Each row carries the time its reading
// came. The job runs only while the UPS is connected, and stores a reading
// only once: a tick with no reading since the last row stores nothing.
class ScheduleStatusSavingServiceImpl final : public ScheduleStatusSavingService, public IStorageObserver
{
    Q_OBJECT

public:
    ScheduleStatusSavingServiceImpl(CronScheduler &scheduler, LocalStorage &storage,
                                    StatusSavingTransaction &statusSaving, GetStatusService &status,
                                    GetConnectionStateService &connection, BatteryChargeService &batteryCharge,
                                    QObject *parent = nullptr);
    ~ScheduleStatusSavingServiceImpl() override;

    void start() override;
    void cancel() override;

    // Where failed stores are told (once per kind of failure); none by default.
    void setFailureReporter(StorageFailureReporter *reporter) { m_reporter = reporter; }

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    // The settings in use; none until the first read has ended.
    std::optional<StatusRecordingModel> settings() const { return m_data; }
    bool isRunning() const;
    // While custom recording is on but its record cannot be read, or while
    // the recording settings are lost, rows are stored at the default
    // period and none is removed: a retention guessed from a damaged record,
    // or defaults no user chose, could delete months of history.
    bool keepsEveryRow() const { return m_keepEveryRow; }

    // The job's fields for a period of `seconds` (at least 1).
    static CronSchedule scheduleFor(int seconds);
    // `now` minus the retention of `settings` (usable ones): days and weeks
    // as multiples of 24 hours, months and years by the calendar.
    static QDateTime limitDate(const QDateTime &now, const StatusRecordingModel &settings);

signals:
    // A settings read has been applied (tests wait on it).
    void settingsApplied();

private:
    void reload();
    QCoro::Task<void> loadSettings(quint64 generation);
    QCoro::Task<void> saveToDatabase();

    CronScheduler &m_scheduler;
    LocalStorage &m_storage;
    StatusSavingTransaction &m_statusSaving;
    GetStatusService &m_status;
    GetConnectionStateService &m_connection;
    BatteryChargeService &m_batteryCharge;

    std::optional<StatusRecordingModel> m_data;
    bool m_keepEveryRow = false;
    // A reading has come since the last row was taken, at m_readingMs.
    bool m_freshReading = false;
    qint64 m_readingMs = 0;
    // Recording settings have been saved since the start.
    bool m_chosen = false;
    CronJobHandle m_job;
    // Bumped by every settings change: only the newest read is applied.
    quint64 m_generation = 0;
    StorageFailureReporter *m_reporter = nullptr;
    bool m_storeFailing = false;
    StorageFailureKind m_storeFailure{};
};
