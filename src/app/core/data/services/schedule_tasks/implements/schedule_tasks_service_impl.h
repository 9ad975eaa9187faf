#pragma once

#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "platform/cron/cron_job_handle.h"
#include "platform/cron/cron_schedule.h"

#include <QDateTime>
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
class ToggleBeepEvent;
class UpdateScheduledTaskService;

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
// the stored date is always what the job will do. At construction every
// stored row is loaded and scheduled, one-off tasks in the past skipped; a
// load the database refuses (a damaged file) is told to the user at once,
// as no task can run without it.
class ScheduleTasksServiceImpl final : public QObject, public ScheduleTasksService
{
    Q_OBJECT

public:
    ScheduleTasksServiceImpl(CronScheduler &scheduler, LoadScheduledTasksService &loadTasks,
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
    Entry makeEntry(const TaskModel &task, std::optional<int> minutes);
    QCoro::Task<void> handleTask(TaskModel task, std::optional<int> minutes);
    QCoro::Task<void> runEvent(TaskModel task, std::optional<int> minutes);
    QCoro::Task<void> execute(BaseEvent &event, std::function<void()> apply, std::function<void()> restore);
    QCoro::Task<void> handleRescheduleTask(const TaskModel &task, std::optional<int> minutes);
    QDateTime now() const;
    void tellLoadFailure();

    CronScheduler &m_scheduler;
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
    bool m_loaded = false;
    int m_handling = 0;
};
