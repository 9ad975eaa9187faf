#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "app/core/utils/run_detached.h"
#include "app/utils/task_date_step.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/errors/argument_error.h"
#include "platform/timing/timekeeper.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace {

const QString notExecuted = QStringLiteral("Evento não executado");

// The pauses between tries of a failed load: doubled from the first to the
// last, then kept.
constexpr std::chrono::milliseconds firstRetryPause{1000};
constexpr std::chrono::milliseconds longestRetryPause{10000};

} // namespace

ScheduleTasksServiceImpl::ScheduleTasksServiceImpl(CronScheduler &scheduler, Timekeeper &timekeeper,
                                                   LoadScheduledTasksService &loadTasks,
                                                   UpdateScheduledTaskService &updateTask, EventMediator &mediator,
                                                   EventsAndFailuresSavingHandlerService &savingHandler,
                                                   ScheduleTaskEvents events, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_timekeeper(timekeeper), m_loadTasks(loadTasks),
      m_updateTask(updateTask), m_mediator(mediator), m_savingHandler(savingHandler), m_events(events),
      m_startedAt(now())
{
    runDetached(scheduleTasksFromDatabase());
}

ScheduleTasksServiceImpl::~ScheduleTasksServiceImpl()
{
    for (Entry &entry : m_entries)
        entry.job.cancel();
}

QDateTime ScheduleTasksServiceImpl::now() const
{
    return m_scheduler.clock().now().toLocalTime();
}

QList<int> ScheduleTasksServiceImpl::scheduledIds() const
{
    QList<int> ids;
    for (const Entry &entry : m_entries)
        ids << entry.id;
    return ids;
}

QCoro::Task<void> ScheduleTasksServiceImpl::scheduleTasksFromDatabase()
{
    QPointer<ScheduleTasksServiceImpl> self(this);
    std::chrono::milliseconds pause = firstRetryPause;
    for (;;) {
        std::optional<StorageFailureKind> failed;
        try {
            auto loading = m_loadTasks.call();
            const auto rows = co_await loading;
            if (!self)
                co_return;
            scheduleRows(rows.items);
            break;
        } catch (const DatabaseException &error) {
            if (!self)
                co_return;
            failed = StorageFailureReporter::kindOf(error);
            qWarning("the scheduled tasks could not be loaded: %s", error.what());
            // Without the rows no task runs: the user must hear of it now,
            // not at some later write.
            m_loadFailure = LoadFailure{*failed, QString::fromUtf8(error.what())};
            tellLoadFailure();
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            failed = StorageFailureKind::databaseUnavailable;
            qWarning("the scheduled tasks could not be loaded: %s", error.what());
        }
        if (!m_failing.contains(*failed))
            m_failing.append(*failed);
        // A damaged file stays damaged until the user replaces it; any other
        // failure (a lock held by another program, a slow disk) passes.
        if (*failed == StorageFailureKind::databaseDamaged)
            co_return;
        co_await m_timekeeper.sleep(pause);
        if (!self || m_scheduler.isStopped())
            co_return;
        pause = std::min(pause * 2, longestRetryPause);
    }
    for (const StorageFailureKind kind : std::as_const(m_failing)) {
        if (m_reporter)
            m_reporter->recovered(kind);
    }
    m_failing.clear();
    m_loadFailure.reset();
    m_loaded = true;
    emit loaded();
}

void ScheduleTasksServiceImpl::scheduleRows(const QList<ScheduledTaskListModel> &rows)
{
    // The program is quitting: nothing starts any more.
    if (m_scheduler.isStopped())
        return;
    const QDateTime current = now();
    for (const auto &row : rows) {
        const std::optional<ScheduleEvent::Stored> stored = ScheduleEvent::fromStoredText(row.events);
        const std::optional<ScheduleFrequency> frequency = ScheduleFrequency::fromLabel(row.frequency);
        if (!stored || !frequency || *frequency == ScheduleFrequency::immediately)
            continue;
        // A one-off task whose time had passed when the program started has
        // missed its run.
        if (*frequency == ScheduleFrequency::once && row.dateTime < m_startedAt)
            continue;
        // A task the screens registered while the load waited.
        if (scheduledIds().contains(row.id))
            continue;
        TaskModel task{row.id, stored->event, *frequency, row.dateTime, stored->minutes};
        try {
            call(task, stored->minutes);
        } catch (...) {
            // A row that gives no job is skipped; the others are scheduled.
            continue;
        }
        // Its time came while the rows were being read: it runs now.
        if (const std::optional<QDateTime> due = missedRun(task, m_startedAt, current))
            runDetached(handleTask(task, stored->minutes, *due));
    }
}

void ScheduleTasksServiceImpl::setFailureReporter(StorageFailureReporter *reporter)
{
    m_reporter = reporter;
    tellLoadFailure();
}

void ScheduleTasksServiceImpl::tellLoadFailure()
{
    if (!m_reporter || !m_loadFailure)
        return;
    m_reporter->report(m_loadFailure->kind, m_loadTasks.sqlite().filePath(), m_loadFailure->detail);
    m_loadFailure.reset();
}

std::optional<CronSchedule> ScheduleTasksServiceImpl::scheduleFor(const TaskModel &task)
{
    if (!task.date || task.frequency == ScheduleFrequency::immediately)
        return std::nullopt;
    const QDateTime date = task.date->toLocalTime();
    CronSchedule schedule{.minutes = CronField::value(date.time().minute()),
                          .hours = CronField::value(date.time().hour())};
    switch (task.frequency) {
    case ScheduleFrequency::immediately:
        return std::nullopt;
    case ScheduleFrequency::once:
        schedule.dayOfMonth = CronField::value(date.date().day());
        schedule.month = CronField::value(date.date().month());
        break;
    case ScheduleFrequency::daily:
        schedule.dayOfMonth = CronField::any();
        break;
    case ScheduleFrequency::weekly:
        schedule.weekday = CronField::value(date.date().dayOfWeek());
        break;
    case ScheduleFrequency::monthly:
        if (TaskDateStep::monthDayOf(date) > 28)
            schedule.dayOfMonth = CronField::any();
        else
            schedule.dayOfMonth = CronField::value(date.date().day());
        break;
    }
    return schedule;
}

bool ScheduleTasksServiceImpl::runsOn(const TaskModel &task, const QDate &day)
{
    if (task.frequency != ScheduleFrequency::monthly || !task.date)
        return true;
    return day == TaskDateStep::onMonthDay(day, TaskDateStep::monthDayOf(*task.date));
}

std::optional<QDateTime> ScheduleTasksServiceImpl::nextRun(const TaskModel &task, const QDateTime &after)
{
    const std::optional<CronSchedule> found = scheduleFor(task);
    if (!found)
        return std::nullopt;
    const CronSchedule &schedule = *found;
    const QDateTime local = after.toLocalTime();
    QDate day = local.date();
    const QTime start = QTime(local.time().hour(), local.time().minute());
    // A monthly job on the 29th waits at most until the next leap February.
    for (int days = 0; days < 8 * 366; ++days, day = day.addDays(1)) {
        const bool dayMatches = (!schedule.dayOfMonth || schedule.dayOfMonth->matches(day.day()))
            && (!schedule.month || schedule.month->matches(day.month()))
            && (!schedule.weekday || schedule.weekday->matches(day.dayOfWeek())) && runsOn(task, day);
        if (!dayMatches)
            continue;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const QTime time(minute / 60, minute % 60);
            if (days == 0 && time <= start)
                continue;
            const QDateTime candidate(day, time, Qt::LocalTime);
            if (candidate.isValid() && candidate > local && schedule.matches(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> ScheduleTasksServiceImpl::missedRun(const TaskModel &task, const QDateTime &start,
                                                            const QDateTime &now)
{
    if (!task.date)
        return std::nullopt;
    if (task.frequency == ScheduleFrequency::once) {
        const QDateTime due = TaskDateStep::wholeMinute(*task.date);
        if (*task.date < start || due > now)
            return std::nullopt;
        return due;
    }
    // A job registered in the middle of a minute still runs in it.
    std::optional<QDateTime> due = nextRun(task, TaskDateStep::wholeMinute(start).addSecs(-60));
    if (!due || *due > now)
        return std::nullopt;
    for (std::optional<QDateTime> later = nextRun(task, *due); later && *later <= now; later = nextRun(task, *due))
        due = later;
    return due;
}

ScheduleTasksServiceImpl::Entry ScheduleTasksServiceImpl::makeEntry(const TaskModel &task, std::optional<int> minutes)
{
    if (!task.id)
        throw ArgumentError(QStringLiteral("task"), QStringLiteral("a scheduled task is stored (has an id)"));
    const std::optional<CronSchedule> schedule = scheduleFor(task);
    if (!schedule)
        throw ArgumentError(QStringLiteral("task"), QStringLiteral("a scheduled task has a date and is not immediate"));
    QPointer<ScheduleTasksServiceImpl> self(this);
    CronJobHandle job = m_scheduler.schedule(*schedule, [self, task, minutes]() -> QCoro::Task<> {
        if (self)
            co_await self->handleTask(task, minutes, TaskDateStep::wholeMinute(self->now()));
    });
    return Entry{*task.id, job, *schedule};
}

void ScheduleTasksServiceImpl::call(const TaskModel &task, std::optional<int> minutes)
{
    m_entries.append(makeEntry(task, minutes));
}

void ScheduleTasksServiceImpl::reschedule(const TaskModel &task, std::optional<int> minutes)
{
    Entry entry = makeEntry(task, minutes);
    // The new job takes the place of the first old one, so jobs due in the
    // same minute keep their order.
    qsizetype place = -1;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).id != entry.id)
            continue;
        m_entries[i].job.cancel();
        m_entries.removeAt(i);
        place = i;
    }
    if (place < 0)
        m_entries.append(entry);
    else
        m_entries.insert(place, entry);
}

QCoro::Task<void> ScheduleTasksServiceImpl::cancelTask(int id)
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).id == id) {
            m_entries[i].job.cancel();
            m_entries.removeAt(i);
        }
    }
    co_return;
}

QCoro::Task<void> ScheduleTasksServiceImpl::handleTask(TaskModel task, std::optional<int> minutes, QDateTime due)
{
    // A one-off task dated in a later year waits for that year.
    if (task.frequency == ScheduleFrequency::once && due.date().year() != task.date->toLocalTime().date().year())
        co_return;
    if (!runsOn(task, due.date()))
        co_return;
    // A run the start-up load made up for is not made again by the job in
    // the same minute.
    const auto last = m_lastRun.constFind(*task.id);
    if (last != m_lastRun.cend() && *last == due)
        co_return;
    m_lastRun.insert(*task.id, due);
    QPointer<ScheduleTasksServiceImpl> self(this);
    ++m_handling;
    runDetached(runEvent(task, minutes));
    if (!self)
        co_return;
    QCoro::Task<void> rescheduling = handleRescheduleTask(task, minutes);
    co_await rescheduling;
    if (!self)
        co_return;
    --m_handling;
    emit taskHandled(*task.id);
}

QCoro::Task<void> ScheduleTasksServiceImpl::handleRescheduleTask(const TaskModel &task, std::optional<int> minutes)
{
    if (task.frequency == ScheduleFrequency::once) {
        QCoro::Task<void> cancelling = cancelTask(*task.id);
        co_await cancelling;
        co_return;
    }
    // The job's own next run, whole minute: the row then shows what will
    // happen, and a restart builds the same job from it.
    std::optional<QDateTime> next = nextRun(task, now());
    if (!next)
        co_return;
    // A monthly task on the 28th to 30th whose next run falls on a month's
    // last day (28 February, 30 April) would be read back by a restart as a
    // month's-end task: the row shows that run and carries its day too.
    if (task.frequency == ScheduleFrequency::monthly && task.date)
        next = TaskDateStep::storedMonthly(*next, TaskDateStep::monthDayOf(*task.date));
    try {
        auto updating = m_updateTask.call(task.copyWith(*next), minutes);
        co_await updating;
    } catch (...) {
        // The job stays as it is; the row keeps its old date.
    }
}

QCoro::Task<void> ScheduleTasksServiceImpl::runEvent(TaskModel task, std::optional<int> minutes)
{
    switch (task.event) {
    case ScheduleEvent::quickTest:
        co_await execute(m_events.quickTest, {}, {});
        break;
    case ScheduleEvent::minutesTest: {
        MinutesTestEvent &event = m_events.minutesTest;
        const int previous = event.minutes;
        const int wanted = minutes.value_or(0);
        co_await execute(event, [&event, wanted] { event.minutes = wanted; },
                         [&event, previous] { event.minutes = previous; });
        break;
    }
    case ScheduleEvent::lowBatteryTest:
        co_await execute(m_events.lowBatteryTest, {}, {});
        break;
    case ScheduleEvent::shutdownPC:
        co_await execute(m_events.shutdownPC, {}, {});
        break;
    case ScheduleEvent::shutdownUPS:
        co_await execute(m_events.shutdownUPS, {}, {});
        break;
    case ScheduleEvent::restartUPS:
        co_await execute(m_events.restartUPS, {}, {});
        break;
    case ScheduleEvent::shutdownPCAndNobreak:
        co_await execute(m_events.shutdownPCAndUPS, {}, {});
        break;
    case ScheduleEvent::shutdownPCAndRestartNobreak:
        co_await execute(m_events.shutdownPCAndRestartUPS, {}, {});
        break;
    case ScheduleEvent::enableBeep:
    case ScheduleEvent::disableBeep: {
        // The beeper action takes its target state and clears it itself.
        ToggleBeepEvent &event = m_events.toggleBeep;
        const bool enable = task.event == ScheduleEvent::enableBeep;
        co_await execute(event, [&event, enable] { event.targetState = enable; }, {});
        break;
    }
    case ScheduleEvent::cancel:
        m_mediator.cancelLastEvent();
        break;
    }
}

QCoro::Task<void> ScheduleTasksServiceImpl::execute(BaseEvent &event, std::function<void()> apply,
                                                    std::function<void()> restore)
{
    QPointer<ScheduleTasksServiceImpl> self(this);
    // Once resumed, the mediator decides synchronously, inside the call, and
    // publishes an accepted run before the call returns. So the task's
    // parameters stand on the shared event only for a run that starts: a
    // refused or failed one gives the running action its own back at once.
    if (!m_mediator.isResumed()) {
        auto resumed = qCoro(&m_mediator, &EventMediator::resumeFinished);
        co_await resumed;
        if (!self)
            co_return;
    }
    if (apply)
        apply();
    const QString description = event.description();
    bool accepted = false;
    const QMetaObject::Connection watch =
        connect(&m_mediator, &EventMediator::ongoingEventChanged, this, [&accepted, &event](BaseEvent *started) {
            if (started == &event)
                accepted = true;
        });
    QCoro::Task<void> executing = m_mediator.executeEvent(event);
    disconnect(watch);
    if (!accepted && restore)
        restore();
    bool failed = false;
    try {
        co_await executing;
    } catch (...) {
        failed = true;
    }
    if (!failed || !self)
        co_return;
    // An action that cannot run (a stored minutes test of 0, no UPS) is
    // recorded, never dropped in silence.
    try {
        QCoro::Task<void> saving = m_savingHandler.save(description, notExecuted, true);
        co_await saving;
    } catch (...) {
    }
}
