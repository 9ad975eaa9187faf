#pragma once

// The core pieces the task screens stand on, over the real serial link and
// status poll against the simulator on hand-driven time: the event mediator with its trackers and every shared action, the automatic
// shutdown, a real database file with the task storage and the real task
// scheduler, and the recording `shutdown` stand-in. Header-only.

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "support/fake_battery_charge_service.h"
#include "support/poll_on_simulator.h"
#include "support/recording_autonomy_tests.h"
#include "support/recording_outcome_notifier.h"
#include "support/recording_saving_handler.h"
#include "support/shutdown_log.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <QTemporaryDir>

#include <memory>

// A shared pointer that does not own (the rig owns everything).
template <typename T>
std::shared_ptr<T> unowned(T &object)
{
    return std::shared_ptr<T>(&object, [](T *) {});
}

class TaskEngineRig : public PollOnSimulator
{
protected:
    // Starts the engine with the wall clock at `start`.
    void startAt(const QDateTime &start)
    {
        startEngine(start);
        createTasks();
        ASSERT_TRUE(waitUntil([&] { return tasks->isLoaded(); }));
        // The beeper on, so that disabling it sends the toggle.
        ASSERT_TRUE(simulator.set(QStringLiteral("bit 0 0")));
        ASSERT_TRUE(second()) << "no reading from the simulator";
    }

    // Everything but the task scheduler, with the wall clock at `start`.
    void startEngine(const QDateTime &start)
    {
        clock = std::make_shared<ManualTimekeeper>(start);
        startPoll();
        if (HasFatalFailure())
            return;
        storage = std::make_unique<SharedPreferencesStorage>(dir.filePath(QStringLiteral("prefs.json")));
        quick = std::make_unique<QuickTestEvent>(*ups);
        minutes = std::make_unique<MinutesTestEvent>(*ups);
        lowBattery = std::make_unique<LowBatteryTestEvent>(*ups);
        shutdownUPS = std::make_unique<ShutdownUPSEvent>(*ups);
        restartUPS = std::make_unique<RestartUPSEvent>(*ups);
        shutdownPCAndUPS = std::make_unique<ShutdownPCAndUPSEvent>(*ups, shutdownPC);
        shutdownPCAndRestartUPS = std::make_unique<ShutdownPCAndRestartUPSEvent>(*ups, shutdownPC);
        beep = std::make_unique<ToggleBeepEvent>(*ups, *status);
        testTracking = std::make_unique<TestTrackingService>(*status, autonomy, charge, *clock);
        shutdownTracking = std::make_unique<ShutdownTrackingService>(*clock);
        mediator = std::make_unique<EventMediator>(*testTracking, *shutdownTracking, records, *status, notifier,
                                                   *storage, EventMediator::TestEvents{*quick, *minutes, *lowBattery},
                                                   *clock);
        ASSERT_TRUE(waitUntil([&] { return mediator->isResumed(); }));
        observer = std::make_unique<ShutdownObserverService>(*status, *storage, *shutdownUPS, records, shutdownPC,
                                                             notifier, *clock);
        useDatabaseService();
    }

    // The task storage on the database service of `db` (after a reopen).
    void useDatabaseService()
    {
        adding = std::make_unique<AddScheduledTaskService>(*db.service);
        loading = std::make_unique<LoadScheduledTasksService>(*db.service);
        updating = std::make_unique<UpdateScheduledTaskService>(*db.service);
    }

    // The task scheduler, which starts loading its rows; not waited for.
    void createTasks()
    {
        tasks = std::make_unique<ScheduleTasksServiceImpl>(
            *scheduler, *clock, *loading, *updating, *mediator, records,
            ScheduleTaskEvents{*quick, *minutes, *lowBattery, shutdownPC, *shutdownUPS, *restartUPS,
                               *shutdownPCAndUPS, *shutdownPCAndRestartUPS, *beep});
    }

    void TearDown() override
    {
        tasks.reset();
        observer.reset();
        mediator.reset();
        PollOnSimulator::TearDown();
    }

    // Runs the engine second by second until the wall clock reads `time`.
    bool runTo(const QDateTime &time)
    {
        while (clock->now() < time) {
            if (!second())
                return false;
        }
        return waitUntil([&] { return tasks->isIdle(); });
    }

    // The task rows, "date_time events frequency" each, by date.
    QStringList rows()
    {
        QStringList list;
        for (const SqlRow &row :
             db.query(QStringLiteral("SELECT date_time, events, frequency FROM scheduled_tasks ORDER BY date_time")))
            list << row.value("date_time").toString() + QLatin1Char(' ') + row.value("events").toString()
                        + QLatin1Char(' ') + row.value("frequency").toString();
        return list;
    }

    int rowId(const QString &dateTime)
    {
        const auto found = db.query(QStringLiteral("SELECT id FROM scheduled_tasks WHERE date_time = ?"), {dateTime});
        return found.isEmpty() ? -1 : int(found.first().value("id").toLongLong());
    }

    // Automatic shutdown on, then a mains failure that starts it.
    bool startAutomaticShutdown()
    {
        waitForTask(storage->set(ShutdownObserverService::enabledKey, true));
        if (!simulator.set(QStringLiteral("mains fail")))
            return false;
        for (int i = 0; i < 5 && !observer->isShutdownActive(); ++i)
            second();
        return observer->isShutdownActive();
    }

    QTemporaryDir dir;
    ShutdownLog shutdownLog;
    TemporaryDatabase db;
    std::unique_ptr<SharedPreferencesStorage> storage;

    FakeBatteryChargeService charge;
    RecordingSavingHandler records;
    RecordingAutonomyTests autonomy;
    RecordingOutcomeNotifier notifier;

    std::unique_ptr<QuickTestEvent> quick;
    std::unique_ptr<MinutesTestEvent> minutes;
    std::unique_ptr<LowBatteryTestEvent> lowBattery;
    ShutdownPCEvent shutdownPC;
    std::unique_ptr<ShutdownUPSEvent> shutdownUPS;
    std::unique_ptr<RestartUPSEvent> restartUPS;
    std::unique_ptr<ShutdownPCAndUPSEvent> shutdownPCAndUPS;
    std::unique_ptr<ShutdownPCAndRestartUPSEvent> shutdownPCAndRestartUPS;
    std::unique_ptr<ToggleBeepEvent> beep;

    std::unique_ptr<TestTrackingService> testTracking;
    std::unique_ptr<ShutdownTrackingService> shutdownTracking;
    std::unique_ptr<EventMediator> mediator;
    std::unique_ptr<ShutdownObserverService> observer;
    std::unique_ptr<AddScheduledTaskService> adding;
    std::unique_ptr<LoadScheduledTasksService> loading;
    std::unique_ptr<UpdateScheduledTaskService> updating;
    std::unique_ptr<ScheduleTasksServiceImpl> tasks;
};
