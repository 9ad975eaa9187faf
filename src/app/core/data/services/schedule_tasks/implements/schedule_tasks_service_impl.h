#pragma once

#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/cron/cron_schedule.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

#include <optional>

class BaseEvent;
class CronScheduler;
class EventMediator;
class EventsAndFailuresSavingHandlerService;
class LoadScheduledTasksService;
class LowBatteryTestEvent;
class MinutesTestEvent;
class QuickTestEvent;
class RestartUPSEvent;
class ShutdownPCAndRestartUPSEvent;
class ShutdownPCAndUPSEvent;
class ShutdownPCEvent;
class ShutdownUPSEvent;
class StorageFailureReporter;
class Timekeeper;
class ToggleBeepEvent;
class UpdateScheduledTaskService;
struct ScheduledTaskListModel;

// The shared actions that tasks run, the same instances the screens use.
struct ScheduleTaskEvents {
    QuickTestEvent &quickTest;
    MinutesTestEvent &minutesTest;
    LowBatteryTestEvent &lowBatteryTest;
    ShutdownPCEvent &shutdownPC;
    ShutdownUPSEvent &shutdownUPS;
    RestartUPSEvent &restartUPS;
    ShutdownPCAndUPSEvent &shutdownPCAndUPS;
    ShutdownPCAndRestartUPSEvent &shutdownPCAndRestartUPS;
    ToggleBeepEvent &toggleBeep;
};

// One cron job per stored task. When a job fires, the task's action goes to
// the event mediator (which decides whether it may run), then a one-off task
// loses its job and a periodic task's row is moved to the job's next run, so
// the stored date is always what the job will do.
//
// At construction every stored row is loaded and scheduled. The load may
// wait long behind a slow open of the file, or fail while another program
// holds it: a failed load is told to the user at once and tried again after
// a pause that grows from 1 s to at most 10 s (a damaged file is not
// tried again). Once the rows are in, every task whose run fell between the
// start and the load runs at once, one run each, as its job would have had
// it been there from the start; one-off tasks dated before the start are
// skipped. No task runs twice in one minute, whoever starts it.
class ScheduleTasksServiceImpl final : public QObject, public ScheduleTasksService
{
    Q_OBJECT

public:
    ScheduleTasksServiceImpl(CronScheduler &scheduler, Timekeeper &timekeeper, LoadScheduledTasksService &loadTasks,
                             UpdateScheduledTaskService &updateTask, EventMediator &mediator,
                             EventsAndFailuresSavingHandlerService &savingHandler, ScheduleTaskEvents events,
                             QObject *parent = nullptr);
    ~ScheduleTasksServiceImpl() override;

    // Throws ArgumentError for a task without id or date, or an immediate one.
    void call(const TaskModel &task, std::optional<int> minutes) override;
    void reschedule(const TaskModel &task, std::optional<int> minutes) override;
    QCoro::Task<void> cancelTask(int id) override;

    // Where a failed start-up load is told; a failure found before it is
    // set is told then.
    void setFailureReporter(StorageFailureReporter *reporter);

    // Ids of the registered jobs, in registration order.
    QList<int> scheduledIds() const;
    // The rows are in and their jobs registered.
    bool isLoaded() const { return m_loaded; }
    // No job run is between its start and the rewrite of its row.
    bool isIdle() const { return m_handling == 0; }

    // The job's fields for a task (none for an immediate one). A monthly
    // task past the 28th looks at every day, as its day is missing from
    // some months; runsOn() then picks the month's own.
    static std::optional<CronSchedule> scheduleFor(const TaskModel &task);
    // Whether the task's job runs on `day` when its fields match: a monthly
    // task runs on its day of the month, lowered to the end of a shorter
    // month (TaskDateStep::onMonthDay), the same date its row is moved to.
    static bool runsOn(const TaskModel &task, const QDate &day);
    // The first whole minute after `after` at which the task's job runs
    // (local time); none within eight years, or for an immediate task.
    static std::optional<QDateTime> nextRun(const TaskModel &task, const QDateTime &after);
    // The last run the task's job would have made from `start` to `now`
    // had it been registered at `start`: a one-off task dated in that span,
    // a periodic task's last run from the minute of `start` on; none when
    // it had none.
    static std::optional<QDateTime> missedRun(const TaskModel &task, const QDateTime &start, const QDateTime &now);

signals:
    // The start-up load has ended.
    void loaded();
    // A job has run and its row has been handled (tests wait on it).
    void taskHandled(int id);

private:
    struct Entry {
        int id;
        CronJobHandle job;
        CronSchedule schedule;
    };

    QCoro::Task<void> scheduleTasksFromDatabase();
    void scheduleRows(const QList<ScheduledTaskListModel> &rows);
    Entry makeEntry(const TaskModel &task, std::optional<int> minutes);
    // Runs the task for its run at `due` (a whole minute).
    QCoro::Task<void> handleTask(TaskModel task, std::optional<int> minutes, QDateTime due);
    QCoro::Task<void> runEvent(TaskModel task, std::optional<int> minutes);
    QCoro::Task<void> execute(BaseEvent &event, std::function<void()> apply, std::function<void()> restore);
    QCoro::Task<void> handleRescheduleTask(const TaskModel &task, std::optional<int> minutes);
    QDateTime now() const;
    void tellLoadFailure();

    CronScheduler &m_scheduler;
    Timekeeper &m_timekeeper;
    LoadScheduledTasksService &m_loadTasks;
    UpdateScheduledTaskService &m_updateTask;
    EventMediator &m_mediator;
    EventsAndFailuresSavingHandlerService &m_savingHandler;
    ScheduleTaskEvents m_events;
    QList<Entry> m_entries;
    StorageFailureReporter *m_reporter = nullptr;
    struct LoadFailure {
        StorageFailureKind kind;
        QString detail;
    };
    std::optional<LoadFailure> m_loadFailure;
    // The kinds of the failed loads, until a load succeeds.
    QList<StorageFailureKind> m_failing;
    // When the program started, as far as the tasks are concerned.
    QDateTime m_startedAt;
    // Each task's last run, by id: the minute it was due.
    QHash<int, QDateTime> m_lastRun;
    bool m_loaded = false;
    int m_handling = 0;
};
