#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/schedule_exporting/schedule_exporting_status_history.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/status_exporting_model.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/cron/cron_schedule.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

class CronScheduler;
class ExportStatusHistoryService;
class LocalStorage;

// Exports the status history of the last day, week, month or year into the
// chosen folder as "historico" + "ddMMyy_HHmm" + the type's extension, on one
// cron job. At a settings read whose stored date has passed it exports at
// once. After every export, whatever its outcome, the next date is stored
// under "status_exporting_key" without notifying anyone; a failed export is
// not retried. It follows "is_automatic_export_enabled" and
// "status_exporting_key"; a record without folder, type, frequency or date
// means no job.
class ScheduleExportingStatusHistoryImpl final : public QObject,
                                                 public ScheduleExportingStatusHistory,
                                                 public IStorageObserver
{
    Q_OBJECT

public:
    ScheduleExportingStatusHistoryImpl(CronScheduler &scheduler, ExportStatusHistoryService &exportStatusHistory,
                                       LocalStorage &storage, QObject *parent = nullptr);
    ~ScheduleExportingStatusHistoryImpl() override;

    void start() override;

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    // The settings in use; none while disabled or not configured.
    std::optional<StatusExportingModel> settings() const { return m_data; }
    bool isScheduled() const;

    // The period to export, ending at `now`: created_at at most now, and at
    // least one unit of `frequency` earlier, as local "yyyy-MM-dd HH:mm:ss".
    static QList<FilterQuery> getFilters(ExportingFrequency frequency, const QDateTime &now);
    // The first date, stepping from `date` by one unit of `frequency`, that
    // is not before `now`.
    // A monthly date keeps `dayOfMonth` (by default the day of `date`, the
    // 31st for the last day of a month), lowered to the end of shorter months.
    static QDateTime reschedule(const QDateTime &date, ExportingFrequency frequency, const QDateTime &now,
                                int dayOfMonth = 0);
    // The job's fields for the stored date.
    static CronSchedule scheduleFor(const QDateTime &date, ExportingFrequency frequency);
    // Whether the job of an export set for `date` exports on the day of
    // `now`: a monthly one for the 29th to the 31st does so on the last day
    // of a shorter month.
    static bool isExportDay(const QDateTime &date, ExportingFrequency frequency, const QDateTime &now);

    // The newest settings read has been applied.
    bool isSettled() const { return m_appliedGeneration == m_generation; }

signals:
    // An export and the storing of the next date have ended.
    void exportFinished();

private:
    void reload();
    QCoro::Task<void> loadSettings(quint64 generation);
    QCoro::Task<void> handleExporting();
    QCoro::Task<void> rescheduleExport(quint64 generation);
    void cancelJob();

    CronScheduler &m_scheduler;
    ExportStatusHistoryService &m_exportStatusHistory;
    LocalStorage &m_storage;

    std::optional<bool> m_isExportingEnabled;
    std::optional<StatusExportingModel> m_data;
    CronJobHandle m_job;
    // Bumped by every settings change: only the newest read is applied, and
    // an export begun under older settings does not write them back.
    quint64 m_generation = 0;
    quint64 m_appliedGeneration = 0;
    // The minute (local, in ms) of an export made outside the job: the job
    // does not export a second time in it.
    std::optional<qint64> m_exportedMinute;
    // The day of the month the running job exports on (31: the month's end).
    int m_monthlyDay = 0;
};
