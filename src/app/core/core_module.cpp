#include "app/core/core_module.h"
#include "app/core/notification_bindings.h"

#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"
#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/battery_charge/implements/battery_charge_service_impl.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"
#include "app/core/data/services/export_data/stale_export_files.h"
#include "app/core/data/services/export_data/unavailable_save_file_dialog.h"
#include "app/core/data/services/autonomy_tests/implements/autonomy_tests_handler_service_impl.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/schedule_exporting/implements/schedule_exporting_status_history_impl.h"
#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"
#include "app/core/data/services/internet_connection/implements/internet_connection_service_impl.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"
#include "app/core/data/services/tutorial/implements/tutorial_status_service_impl.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/tutorial/tutorial_route_observer.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_specs_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/utils/app_support_directory.h"
#include "platform/cron/cron_clock.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/binder.h"
#include "platform/di/holding.h"
#include "platform/di/injector.h"
#include "platform/navigation/navigator.h"
#include "platform/timing/system_timekeeper.h"
#include "platform/reachability/reachability_check.h"
#include "ups_serial/native_ups_serial_bindings.h"

namespace {

// Without an application folder the preferences live in memory only (an
// empty path is never read or written): that degrades the settings, it does
// not stop the program.
QString preferencesPath()
{
    try {
        return AppSupportDirectory::preferencesPath();
    } catch (const std::exception &) {
        return {};
    }
}

// An action that talks to the UPS over the one link.
template <typename T>
Binder::Create<T> overUps()
{
    return [](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        return holding<T>(new T(*serial), serial);
    };
}

// The reachability endpoints: VANTELO_REACHABILITY_ENDPOINTS (addresses
// separated by commas) replaces the public ones, so test runs stay on the
// machine.
QList<QUrl> reachabilityEndpoints()
{
    const QString configured = qEnvironmentVariable("VANTELO_REACHABILITY_ENDPOINTS");
    if (configured.isEmpty())
        return ReachabilityCheck::defaultEndpoints();
    QList<QUrl> endpoints;
    for (const QString &text : configured.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QUrl url(text.trimmed(), QUrl::StrictMode);
        if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
            endpoints.append(url);
    }
    return endpoints;
}

// A database service over the one shared database.
template <typename T>
Binder::Create<T> overDatabase()
{
    return [](Injector &i) {
        auto sqlite = i.get<SQLiteService>();
        return holding<T>(new T(*sqlite), sqlite);
    };
}

} // namespace

void CoreModule::binds(Binder &binder) const
{
    // At quit nothing scheduled may start while the services go: the
    // scheduler stops before any dispose hook runs (the injector no longer
    // hands out objects by then, so the step keeps its own reference).
    auto schedulerAtQuit = std::make_shared<std::weak_ptr<CronScheduler>>();
    binder.beforeDispose([schedulerAtQuit](Injector &) {
        if (auto scheduler = schedulerAtQuit->lock())
            scheduler->stop();
    });

    // The tutorial state first: the stored map is read while the rest starts,
    // and the observer follows the router's navigation (when there is one)
    // from the first page on.
    binder.singleton<TutorialStatusService>([](Injector &i) -> std::shared_ptr<TutorialStatusService> {
        auto storage = i.get<LocalStorage>();
        return holding<TutorialStatusService>(new TutorialStatusServiceImpl(*storage), storage);
    });
    binder.singleton<TutorialRouteObserver>([](Injector &i) {
        return std::make_shared<TutorialRouteObserver>(i.get<TutorialStatusService>(), i.get<ShowTutorialService>(),
                                                       i.tryGet<Navigator>());
    });
    binder.lazySingleton<ShowTutorialService>([](Injector &) { return std::make_shared<ShowTutorialService>(); });

    // The UPS link: starts port discovery at once.
    binder.singleton<UpsSerialService>([](Injector &) -> std::shared_ptr<UpsSerialService> {
        return std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
    });

    // Notifications: the channels, the dispatch and the Oberix link.
    bindNotifications(binder);

    // The one shared cron-style scheduler, on the system clock unless the
    // host gives a clock of its own (tests drive time by hand).
    binder.singleton<CronScheduler>([schedulerAtQuit](Injector &i) {
        const std::shared_ptr<CronClock> clock = i.tryGet<CronClock>();
        auto scheduler = clock ? std::make_shared<CronScheduler>(clock) : std::make_shared<CronScheduler>();
        *schedulerAtQuit = scheduler;
        return scheduler;
    });

    // The temporary files of exports cut short by a quit or a kill are
    // removed at start, before any export of this run begins.
    binder.singleton<StaleExportFiles>([](Injector &i) {
        auto storage = i.get<LocalStorage>();
        auto exports = i.get<ExportDataService>();
        return holding<StaleExportFiles>(new StaleExportFiles(*storage, *exports), storage, exports);
    });

    // The automatic export, right after the scheduler: reads its settings
    // at once and, when an export is overdue, exports before it schedules
    // itself.
    binder.singleton<ScheduleExportingStatusHistory>(
        [](Injector &i) -> std::shared_ptr<ScheduleExportingStatusHistory> {
            auto scheduler = i.get<CronScheduler>();
            auto exportStatus = i.get<ExportStatusHistoryService>();
            auto storage = i.get<LocalStorage>();
            return holding<ScheduleExportingStatusHistory>(
                new ScheduleExportingStatusHistoryImpl(*scheduler, *exportStatus, *storage), scheduler, exportStatus,
                storage);
        });

    // The clocks and timers of the services that follow time.
    binder.lazySingleton<Timekeeper>([](Injector &i) -> std::shared_ptr<Timekeeper> {
        if (auto given = i.tryGet<Timekeeper>(hostClockName))
            return given;
        return std::make_shared<SystemTimekeeper>();
    });

    binder.singleton<StatusSavingTransaction>(overDatabase<StatusSavingTransaction>());

    binder.singleton<GetSpecsService>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        return holding<GetSpecsService>(new GetSpecsServiceImpl(*serial), serial);
    });

    binder.lazySingleton<AddAutonomyTestToDatabaseService>(overDatabase<AddAutonomyTestToDatabaseService>());
    binder.factory<AddScheduledTaskService>(overDatabase<AddScheduledTaskService>());

    binder.singleton<GetConnectionStateService>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        return holding<GetConnectionStateService>(new GetConnectionStateServiceImpl(*serial), serial);
    });

    // The heartbeat: schedules the one-second poll. Closing it cancels the
    // poll before the stream ends.
    binder
        .singleton<GetStatusService>([](Injector &i) {
            auto serial = i.get<UpsSerialService>();
            auto scheduler = i.get<CronScheduler>();
            return holding<GetStatusService>(new GetStatusServiceImpl(serial.get(), scheduler.get()), serial,
                                             scheduler);
        })
        .onDispose([](GetStatusService &status) { status.close(); });

    // The one database; the first query opens (or creates) its file.
    binder.instance<SQLiteService>(std::make_shared<SQLiteService>());

    // Failures of the program's own files reach the user as in-app errors,
    // one per kind.
    // The settings store exists long before (the tutorial state reads it
    // first) and is told of its reporter here, so that the creation order of
    // the core stays as it is; what it found meanwhile is told then.
    binder.lazySingleton<StorageFailureReporter>([](Injector &i) {
        std::weak_ptr<AppNotifier> notifier = i.get<AppNotifier>();
        auto reporter = std::make_shared<StorageFailureReporter>([notifier](std::exception_ptr error) {
            if (auto app = notifier.lock())
                app->addError(error);
        });
        if (auto *preferences = dynamic_cast<SharedPreferencesStorage *>(i.get<LocalStorage>().get()))
            preferences->setFailureReporter(reporter);
        return reporter;
    });

    binder
        .singleton<LocalStorage>([](Injector &) -> std::shared_ptr<LocalStorage> {
            return std::make_shared<SharedPreferencesStorage>(preferencesPath());
        })
        .onDispose([](LocalStorage &storage) {
            // Whatever is still pending reaches the disk before the core goes.
            if (auto *preferences = dynamic_cast<SharedPreferencesStorage *>(&storage))
                preferences->flush();
        });
    binder.instance<SecureStorage>(std::make_shared<SecureStorage>());

    // Status recording: the first listener of the connection stream.
    binder.singleton<ScheduleStatusSavingService>([](Injector &i) -> std::shared_ptr<ScheduleStatusSavingService> {
        auto scheduler = i.get<CronScheduler>();
        auto storage = i.get<LocalStorage>();
        auto saving = i.get<StatusSavingTransaction>();
        auto status = i.get<GetStatusService>();
        auto connection = i.get<GetConnectionStateService>();
        auto charge = i.get<BatteryChargeService>();
        auto reporter = i.get<StorageFailureReporter>();
        auto *recording = new ScheduleStatusSavingServiceImpl(*scheduler, *storage, *saving, *status, *connection, *charge);
        recording->setFailureReporter(reporter.get());
        return holding<ScheduleStatusSavingService>(recording, scheduler, storage, saving, status, connection, charge,
                                                    reporter);
    });

    binder.factory<LoadStatusHistoryService>(overDatabase<LoadStatusHistoryService>());
    binder.singleton<AddEventsAndFailuresToDatabaseService>(overDatabase<AddEventsAndFailuresToDatabaseService>());
    binder.singleton<LoadScheduledTasksService>(overDatabase<LoadScheduledTasksService>());

    // The actions the user and the scheduled tasks run.
    binder.singleton<ShutdownPCEvent>([](Injector &) { return std::make_shared<ShutdownPCEvent>(); });
    binder.singleton<RestartUPSEvent>(overUps<RestartUPSEvent>());

    // The charge estimate: the first listener of the status stream.
    binder.singleton<BatteryChargeService>([](Injector &i) -> std::shared_ptr<BatteryChargeService> {
        auto storage = i.get<LocalStorage>();
        auto status = i.get<GetStatusService>();
        auto specs = i.get<GetSpecsService>();
        auto timekeeper = i.get<Timekeeper>();
        return holding<BatteryChargeService>(new BatteryChargeServiceImpl(*storage, *status, *specs, *timekeeper),
                                             storage, status, specs, timekeeper);
    });

    binder.singleton<QuickTestEvent>(overUps<QuickTestEvent>());
    binder.singleton<MinutesTestEvent>(overUps<MinutesTestEvent>());
    binder.singleton<LowBatteryTestEvent>(overUps<LowBatteryTestEvent>());
    binder.singleton<ToggleBeepEvent>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        auto status = i.get<GetStatusService>();
        return holding<ToggleBeepEvent>(new ToggleBeepEvent(*serial, *status), serial, status);
    });
    binder.singleton<ShutdownUPSEvent>(overUps<ShutdownUPSEvent>());
    binder.singleton<ShutdownPCAndUPSEvent>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        auto computer = i.get<ShutdownPCEvent>();
        return holding<ShutdownPCAndUPSEvent>(new ShutdownPCAndUPSEvent(*serial, *computer), serial, computer);
    });
    binder.singleton<ShutdownPCAndRestartUPSEvent>([](Injector &i) {
        auto serial = i.get<UpsSerialService>();
        auto computer = i.get<ShutdownPCEvent>();
        return holding<ShutdownPCAndRestartUPSEvent>(new ShutdownPCAndRestartUPSEvent(*serial, *computer), serial,
                                                     computer);
    });

    binder.singleton<UpdateScheduledTaskService>(overDatabase<UpdateScheduledTaskService>());

    // The battery-change reminder: created when the app-wide state asks.
    binder.lazySingleton<BatteryChangeService>([](Injector &i) {
        auto storage = i.get<LocalStorage>();
        auto scheduler = i.get<CronScheduler>();
        auto timekeeper = i.get<Timekeeper>();
        return holding<BatteryChangeService>(new BatteryChangeService(*storage, *scheduler, *timekeeper), storage,
                                             scheduler, timekeeper);
    });

    // Data export: one service (one progress stream, one export at a time)
    // for the whole program. The desktop's save-file dialog comes from the
    // host when it has windows.
    binder.singleton<ExportDataService>([](Injector &i) {
        std::shared_ptr<SaveFileDialog> dialog = i.tryGet<SaveFileDialog>();
        if (!dialog)
            dialog = std::make_shared<UnavailableSaveFileDialog>();
        return holding<ExportDataService>(new ExportDataServiceImpl(*dialog), dialog);
    });
    binder.factory<ExportStatusHistoryService>([](Injector &i) {
        auto sqlite = i.get<SQLiteService>();
        auto exportData = i.get<ExportDataService>();
        return holding<ExportStatusHistoryService>(new ExportStatusHistoryServiceImpl(*sqlite, *exportData), sqlite,
                                                   exportData);
    });

    // The record writers of the event engine.
    binder.lazySingleton<EventsAndFailuresSavingHandlerService>(
        [](Injector &i) -> std::shared_ptr<EventsAndFailuresSavingHandlerService> {
            auto insert = i.get<AddEventsAndFailuresToDatabaseService>();
            auto reporter = i.get<StorageFailureReporter>();
            return holding<EventsAndFailuresSavingHandlerService>(
                new EventsAndFailuresSavingHandlerServiceImpl(*insert, reporter.get()), insert, reporter);
        });
    binder.lazySingleton<AutonomyTestsHandlerService>([](Injector &i) -> std::shared_ptr<AutonomyTestsHandlerService> {
        auto insert = i.get<AddAutonomyTestToDatabaseService>();
        return holding<AutonomyTestsHandlerService>(new AutonomyTestsHandlerServiceImpl(*insert), insert);
    });

    // The status observers, after the charge estimate on the status stream
    // (status recording above has created it): events first, then the
    // automatic shutdown.
    binder
        .singleton<EventsAndFailuresObserverService>([](Injector &i) {
            auto records = i.get<EventsAndFailuresSavingHandlerService>();
            auto status = i.get<GetStatusService>();
            auto charge = i.get<BatteryChargeService>();
            auto notifier = i.get<OutcomeNotifier>();
            return holding<EventsAndFailuresObserverService>(
                new EventsAndFailuresObserverService(*records, *status, *charge, *notifier), records, status, charge,
                notifier);
        })
        .onDispose([](EventsAndFailuresObserverService &observer) { observer.dispose(); });
    binder
        .singleton<ShutdownObserverService>([](Injector &i) {
            auto status = i.get<GetStatusService>();
            auto storage = i.get<LocalStorage>();
            auto shutdownUPS = i.get<ShutdownUPSEvent>();
            auto records = i.get<EventsAndFailuresSavingHandlerService>();
            auto shutdownPC = i.get<ShutdownPCEvent>();
            auto notifier = i.get<OutcomeNotifier>();
            auto timekeeper = i.get<Timekeeper>();
            return holding<ShutdownObserverService>(
                new ShutdownObserverService(*status, *storage, *shutdownUPS, *records, *shutdownPC, *notifier,
                                            *timekeeper),
                status, storage, shutdownUPS, records, shutdownPC, notifier, timekeeper);
        })
        .onDispose([](ShutdownObserverService &observer) { observer.dispose(); });

    // The trackers and the event mediator, which resumes a stored test at
    // once (before the scheduled tasks load: they need the mediator).
    binder.singleton<TestTrackingService>([](Injector &i) {
        auto status = i.get<GetStatusService>();
        auto autonomy = i.get<AutonomyTestsHandlerService>();
        auto charge = i.get<BatteryChargeService>();
        auto timekeeper = i.get<Timekeeper>();
        return holding<TestTrackingService>(new TestTrackingService(*status, *autonomy, *charge, *timekeeper), status,
                                            autonomy, charge, timekeeper);
    });
    binder.singleton<ShutdownTrackingService>([](Injector &i) {
        auto timekeeper = i.get<Timekeeper>();
        return holding<ShutdownTrackingService>(new ShutdownTrackingService(*timekeeper), timekeeper);
    });
    binder.singleton<EventMediator>([](Injector &i) {
        auto testTracking = i.get<TestTrackingService>();
        auto shutdownTracking = i.get<ShutdownTrackingService>();
        auto records = i.get<EventsAndFailuresSavingHandlerService>();
        auto status = i.get<GetStatusService>();
        auto notifier = i.get<OutcomeNotifier>();
        auto storage = i.get<LocalStorage>();
        auto quick = i.get<QuickTestEvent>();
        auto minutes = i.get<MinutesTestEvent>();
        auto lowBattery = i.get<LowBatteryTestEvent>();
        auto timekeeper = i.get<Timekeeper>();
        return holding<EventMediator>(
            new EventMediator(*testTracking, *shutdownTracking, *records, *status, *notifier, *storage,
                              EventMediator::TestEvents{*quick, *minutes, *lowBattery}, *timekeeper),
            testTracking, shutdownTracking, records, status, notifier, storage, quick, minutes, lowBattery,
            timekeeper);
    });

    // The task scheduler: its load of every task row is, at start-up, the
    // first query and opens the database file. The mediator, its input, is
    // created (and starts its resume) before it; a task's action waits for
    // that resume.
    binder.singleton<ScheduleTasksService>([](Injector &i) -> std::shared_ptr<ScheduleTasksService> {
        auto scheduler = i.get<CronScheduler>();
        auto loadTasks = i.get<LoadScheduledTasksService>();
        auto updateTask = i.get<UpdateScheduledTaskService>();
        auto mediator = i.get<EventMediator>();
        auto records = i.get<EventsAndFailuresSavingHandlerService>();
        auto quick = i.get<QuickTestEvent>();
        auto minutes = i.get<MinutesTestEvent>();
        auto lowBattery = i.get<LowBatteryTestEvent>();
        auto shutdownPC = i.get<ShutdownPCEvent>();
        auto shutdownUPS = i.get<ShutdownUPSEvent>();
        auto restartUPS = i.get<RestartUPSEvent>();
        auto shutdownPCAndUPS = i.get<ShutdownPCAndUPSEvent>();
        auto shutdownPCAndRestartUPS = i.get<ShutdownPCAndRestartUPSEvent>();
        auto beep = i.get<ToggleBeepEvent>();
        auto reporter = i.get<StorageFailureReporter>();
        auto timekeeper = i.get<Timekeeper>();
        auto *tasks = new ScheduleTasksServiceImpl(
            *scheduler, *timekeeper, *loadTasks, *updateTask, *mediator, *records,
            ScheduleTaskEvents{*quick, *minutes, *lowBattery, *shutdownPC, *shutdownUPS, *restartUPS,
                               *shutdownPCAndUPS, *shutdownPCAndRestartUPS, *beep});
        tasks->setFailureReporter(reporter.get());
        return holding<ScheduleTasksService>(tasks, scheduler, loadTasks, updateTask, mediator, records, quick,
                                             minutes, lowBattery, shutdownPC, shutdownUPS, restartUPS,
                                             shutdownPCAndUPS, shutdownPCAndRestartUPS, beep, reporter, timekeeper);
    });

    // Reachability for the status cards: follows the shared check from
    // start-up; closing it stops the repeated checks.
    binder
        .singleton<InternetConnectionService>([](Injector &) -> std::shared_ptr<InternetConnectionService> {
            auto check = std::make_shared<ReachabilityCheck>(reachabilityEndpoints());
            return holding<InternetConnectionService>(new InternetConnectionServiceImpl(*check), check);
        })
        .onDispose([](InternetConnectionService &service) { service.close(); });
}
