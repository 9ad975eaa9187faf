/*
 * Keeps one cron job in step with two stored settings and exports the status history when it
 * fires. Construction and each storage update start a numbered read; only the newest read is
 * applied, which replaces the job and exports at once if the stored date has passed. The job and
 * the overdue case share handleExporting, which runs the export and then stores the next date
 * silently, so the job is not rebuilt. Coroutines can outlive the object, so a QPointer is tested
 * after they resume and before members are touched.
 */
#include "app/core/data/services/schedule_exporting/implements/schedule_exporting_status_history_impl.h"

#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/utils/task_date_step.h"
#include "app/core/utils/run_detached.h"
#include "platform/cron/cron_scheduler.h"

#include <QPointer>


namespace {

// The year comes first and the parts are zero-padded, so text order equals time order.
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Cuts a time down to its local minute, so 10:15:02 and 10:15:58 give the same value and count as
// one firing.
qint64 minuteOf(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute())).toMSecsSinceEpoch();
}

// One unit of `frequency` after (steps > 0) or before (steps < 0) `date`:
// days and weeks as multiples of 24 hours, months and years by the calendar
// with the day lowered to the end of a shorter month.
QDateTime step(const QDateTime &date, ExportingFrequency frequency, int steps)
{
    switch (frequency) {
    case ExportingFrequency::daily:
        return date.addSecs(qint64(steps) * 86400);
    case ExportingFrequency::weekly:
        // Widened before multiplying: 3551 weekly steps of 604800 seconds already exceed a 32-bit
        // int.
        return date.addSecs(qint64(steps) * 604800);
    case ExportingFrequency::monthly:
        return date.addMonths(steps);
    case ExportingFrequency::annually:
        return date.addYears(steps);
    }
    return date;
}

} // namespace

ScheduleExportingStatusHistoryImpl::ScheduleExportingStatusHistoryImpl(CronScheduler &scheduler,
                                                                       ExportStatusHistoryService &exportStatusHistory,
                                                                       LocalStorage &storage, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_exportStatusHistory(exportStatusHistory), m_storage(storage)
{
    reload();
    m_storage.addObserver(this);
}

// The observer is removed first, so that no storage update can start another read during teardown.
ScheduleExportingStatusHistoryImpl::~ScheduleExportingStatusHistoryImpl()
{
    m_storage.removeObserver(this);
    cancelJob();
}

QStringList ScheduleExportingStatusHistoryImpl::listeningTo() const
{
    return {StorageKeys::isAutomaticExportEnabled, StorageKeys::statusExporting};
}

// The old job stops before the read begins, so it cannot fire under settings being replaced. Key
// and value are ignored because both settings are read anew.
void ScheduleExportingStatusHistoryImpl::onUpdate(const QString &, const QVariant &)
{
    cancelJob();
    reload();
}

bool ScheduleExportingStatusHistoryImpl::isScheduled() const
{
    return m_job.isActive();
}

void ScheduleExportingStatusHistoryImpl::cancelJob()
{
    m_job.cancel();
    m_job = {};
}

void ScheduleExportingStatusHistoryImpl::reload()
{
    // Taking the next number makes any read still under way stale; it then returns at its
    // generation check.
    runDetached(loadSettings(++m_generation));
}

QCoro::Task<void> ScheduleExportingStatusHistoryImpl::loadSettings(quint64 generation)
{
    QPointer<ScheduleExportingStatusHistoryImpl> self(this);
    std::optional<bool> enabled;
    std::optional<QString> text;
    try {
        auto readingEnabled = m_storage.get<bool>(StorageKeys::isAutomaticExportEnabled);
        enabled = co_await readingEnabled;
        // The object may have been destroyed during the read, so this comes before m_storage is
        // used again.
        if (!self)
            co_return;
        auto readingText = m_storage.get<QString>(StorageKeys::statusExporting);
        text = co_await readingText;
    } catch (...) {
        // Unreadable settings: no automatic export until they are written again.
        enabled.reset();
        text.reset();
    }
    // Either the object is gone or a later change has started its own read, whose result is the
    // one to apply.
    if (!self || generation != m_generation)
        co_return;

    // start does nothing while a job is active, so the old job has to go first.
    cancelJob();
    m_isExportingEnabled = enabled.value_or(false);
    m_data.reset();
    // When exporting is disabled or the text is absent, m_data stays empty and no job is started.
    if (*m_isExportingEnabled && text) {
        const std::optional<StatusExportingModel> stored = StatusExportingModel::fromJson(*text);
        // Without any of these fields no export could be made.
        if (stored && stored->exportingPath && stored->exportType && stored->exportingFrequency
            && stored->exportingDate)
            m_data = stored;
    }
    if (m_data) {
        const QDateTime now = m_scheduler.clock().now();
        // A date of 1 May 08:00 read on 3 May at 09:30 is overdue and exports once now, however
        // many dates were missed.
        if (now >= *m_data->exportingDate) {
            // The job must not export again in this minute.
            m_exportedMinute = minuteOf(now);
            runDetached(handleExporting());
        }
        start();
    }
    // Reached only by a read that was applied; isSettled compares this number with the newest one.
    m_appliedGeneration = generation;
}

void ScheduleExportingStatusHistoryImpl::start()
{
    // Without settings there is nothing to schedule, and an active job must not get a duplicate.
    if (!m_data || m_job.isActive())
        return;
    QPointer<ScheduleExportingStatusHistoryImpl> self(this);
    // The job keeps its own copies, because rescheduleExport later changes m_data without
    // replacing the job. A monthly job must go on using the day it was started with, not one
    // lowered for a short month.
    const QDateTime date = *m_data->exportingDate;
    const ExportingFrequency frequency = *m_data->exportingFrequency;
    m_monthlyDay = TaskDateStep::monthDay(date.toLocalTime().date());
    m_job = m_scheduler.schedule(scheduleFor(date, frequency),
                                 [self, date, frequency]() -> QCoro::Task<> {
                                     if (!self || !isExportDay(date, frequency, self->m_scheduler.clock().now()))
                                         co_return;
                                     const qint64 minute = minuteOf(self->m_scheduler.clock().now());
                                     if (self->m_exportedMinute == minute)
                                         co_return;
                                     // Noted before the export is awaited, so another firing in
                                     // the same minute returns at the check above.
                                     self->m_exportedMinute = minute;
                                     co_await self->handleExporting();
                                 });
}

QCoro::Task<void> ScheduleExportingStatusHistoryImpl::handleExporting()
{
    if (!m_data)
        co_return;
    // Generation and settings are copied before the export suspends, since a settings change may
    // replace m_data meanwhile. The number later tells rescheduleExport whether that happened.
    const quint64 generation = m_generation;
    const StatusExportingModel data = *m_data;
    const QDateTime now = m_scheduler.clock().now().toLocalTime();
    const QString path =
        *data.exportingPath + QStringLiteral("/historico") + now.toString(QStringLiteral("ddMMyy_HHmm"));
    QPointer<ScheduleExportingStatusHistoryImpl> self(this);
    try {
        QCoro::Task<ExportOutcome> exporting =
            m_exportStatusHistory.call(*data.exportType, getFilters(*data.exportingFrequency, now), path);
        co_await exporting;
    } catch (...) {
        // The export service reports its own failures.
    }
    if (!self)
        co_return;
    // Runs after a failed export too, so the stored date moves on in either case.
    QCoro::Task<void> storing = rescheduleExport(generation);
    co_await storing;
    if (self)
        emit self->exportFinished();
}

QCoro::Task<void> ScheduleExportingStatusHistoryImpl::rescheduleExport(quint64 generation)
{
    // Settings written meanwhile win: they are not overwritten with old ones.
    if (!m_data || generation != m_generation)
        co_return;
    const QDateTime now = m_scheduler.clock().now();
    // Steps count from the stored date and not from now, so a late export does not shift the
    // chosen hour or day.
    const QDateTime base = m_data->exportingDate.value_or(now);
    // The job's own day: a date lowered to the end of February still means
    // the 30th in March.
    const StatusExportingModel next =
        m_data->copyWith(reschedule(base, *m_data->exportingFrequency, now, m_monthlyDay));
    QPointer<ScheduleExportingStatusHistoryImpl> self(this);
    try {
        // Not notified: the job stays as it is.
        QCoro::Task<void> storing = m_storage.set(StorageKeys::statusExporting, next.toJson(), false);
        co_await storing;
    } catch (...) {
        // After a failed write m_data keeps its old date too, and the cron job goes on as before.
        co_return;
    }
    // Settings may have changed during the write; the new date is taken over only if they did not.
    if (self && generation == m_generation)
        m_data = next;
}

QList<FilterQuery> ScheduleExportingStatusHistoryImpl::getFilters(ExportingFrequency frequency, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // Both bounds are inclusive. A weekly export on 15 May at 10:00:00 covers 8 May 10:00:00 to 15
    // May 10:00:00.
    return {FilterQuery{QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, local.toString(timeFormat)},
            FilterQuery{QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual,
                        step(local, frequency, -1).toString(timeFormat)}};
}

QDateTime ScheduleExportingStatusHistoryImpl::reschedule(const QDateTime &date, ExportingFrequency frequency,
                                                         const QDateTime &now, int dayOfMonth)
{
    // Zero means that no day was given, so the base date supplies it.
    const int monthDay = dayOfMonth > 0 ? dayOfMonth : TaskDateStep::monthDay(date.date());
    // Counted from the base each time, so a clamped day (29 February) does
    // not stay clamped in later years.
    QDateTime next = date;
    // Starts at one, so the result is at least one unit after the base, even for a base in the
    // future. Daily from 1 May 08:00 with now at 3 May 09:30, steps 1 and 2 are past and step 3
    // returns 4 May 08:00. The bound ends the search after 99999 steps.
    for (int steps = 1; steps < 100000; ++steps) {
        switch (frequency) {
        case ExportingFrequency::monthly:
            // Its day in every month, lowered to the end of a shorter one.
            next = TaskDateStep::monthly(date, monthDay, steps);
            break;
        default:
            next = step(date, frequency, steps);
            break;
        }
        if (next >= now)
            return next;
    }
    return next;
}

CronSchedule ScheduleExportingStatusHistoryImpl::scheduleFor(const QDateTime &date, ExportingFrequency frequency)
{
    const QDateTime local = date.toLocalTime();
    // Hour and minute are fixed for every frequency; the switch narrows only the day fields.
    CronSchedule schedule{.minutes = CronField::value(local.time().minute()),
                          .hours = CronField::value(local.time().hour())};
    switch (frequency) {
    case ExportingFrequency::daily:
        schedule.dayOfMonth = CronField::any();
        break;
    case ExportingFrequency::weekly:
        // Qt counts Monday as 1 to Sunday as 7, so a Wednesday at 08:30 gives weekday 3, hour 8
        // and minute 30.
        schedule.weekday = CronField::value(local.date().dayOfWeek());
        break;
    case ExportingFrequency::monthly:
        // The 29th to the 31st are missing from some months: the job looks
        // at every day, and isExportDay picks the month's own.
        if (TaskDateStep::monthDay(local.date()) > 28)
            schedule.dayOfMonth = CronField::any();
        else
            schedule.dayOfMonth = CronField::value(local.date().day());
        break;
    case ExportingFrequency::annually:
        schedule.dayOfMonth = CronField::value(local.date().day());
        schedule.month = CronField::value(local.date().month());
        break;
    }
    return schedule;
}

bool ScheduleExportingStatusHistoryImpl::isExportDay(const QDateTime &date, ExportingFrequency frequency,
                                                     const QDateTime &now)
{
    // For the other frequencies the cron fields alone pick the day.
    if (frequency != ExportingFrequency::monthly)
        return true;
    const QDate today = now.toLocalTime().date();
    // The wanted day is lowered to fit the current month before comparing: a date set for 30
    // January matches the 28th in a 28-day February and the 30th in March.
    return today == TaskDateStep::onMonthDay(today, TaskDateStep::monthDay(date.toLocalTime().date()));
}
