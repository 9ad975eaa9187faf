/*
 * Brings up the whole core against a simulated UPS and a temporary application folder, and checks
 * what starts by itself, what is shared and what is left behind after disposal. Each test commits
 * CoreModule through a ModuleContainer and takes its services from the returned injector. Inputs
 * are laid down before the commit, as preferences or a database file, or given to the simulator
 * while the core runs. The services work asynchronously, so results are waited for with a time
 * limit, then read from the simulator's command log, the files on disk or the signals of the
 * services.
 */
#include "app/core/core_module.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"

#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"
#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/autonomy_tests/autonomy_tests_handler_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_mediator/events_and_failures_saving_handler_service.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/core/data/services/run_event/shutdown_pc_and_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/schedule_exporting/schedule_exporting_status_history.h"
#include "app/core/data/services/schedule_status_saving/schedule_status_saving_service.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/event_mediator/outcome_notifier.h"
#include "app/core/data/services/internet_connection/internet_connection_service.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/data/services/oberix/oberix_start_up.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/implements/schedule_tasks_service_impl.h"
#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/utils/app_support_directory.h"
#include "app/core/data/services/sqlite/sqlite_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/module_container.h"
#include "platform/errors/state_error.h"
#include "support/shutdown_log.h"
#include "support/simulator_process.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The core with its application folder in a temporary directory and the
// simulator offered to port discovery.
class CoreModuleTest : public UpsSimulatorFixture
{
protected:
    // The redirection has to be in place before a test commits the module, because the services
    // start working at commit and the tests look for their files under the temporary folder.
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its own folder.
        ASSERT_TRUE(home.isValid());
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // A variable that was not set has been saved as an empty array and comes back empty, which
        // the XDG base directory rules treat like an unset one.
        qputenv("XDG_DATA_HOME", saved);
        UpsSimulatorFixture::TearDown();
    }

    QString preferencesFile() const { return home.filePath(QStringLiteral("vantelo/preferences.json")); }

    // A preferences file as the program finds it at start-up.
    void writePreferences(const QJsonObject &values)
    {
        // This has to run before the commit, when the folder may not exist yet; mkpath also
        // succeeds if it does. A fatal assertion in here ends the helper but not the test that
        // called it.
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("vantelo"))));
        QFile file(preferencesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and so fully written, when the local QFile goes out of scope, before
        // the caller commits the module.
        file.write(QJsonDocument(values).toJson());
    }

    // Deletes the folder with all its contents when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir home;
    QByteArray saved;
};

// Compares whole strings: a longer command that merely begins with the wanted one is not counted.
int countOf(const QStringList &commands, const QString &command)
{
    return int(commands.count(command));
}

} // namespace

TEST_F(CoreModuleTest, CommittingStartsOneLinkAndOnePollThatEveryoneShares)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    // Equal pointers from two calls show one shared instance. A second serial link or status
    // poller would compete for the same port.
    EXPECT_EQ(core->get<UpsSerialService>(), core->get<UpsSerialService>());
    EXPECT_EQ(core->get<GetStatusService>(), core->get<GetStatusService>());
    EXPECT_EQ(core->get<CronScheduler>(), core->get<CronScheduler>());
    EXPECT_EQ(core->get<LocalStorage>(), core->get<LocalStorage>());
    EXPECT_EQ(core->get<SecureStorage>(), core->get<SecureStorage>());
    EXPECT_EQ(core->get<SQLiteService>(), core->get<SQLiteService>());
    EXPECT_EQ(core->get<AddEventsAndFailuresToDatabaseService>(), core->get<AddEventsAndFailuresToDatabaseService>());
    EXPECT_EQ(core->get<AddAutonomyTestToDatabaseService>(), core->get<AddAutonomyTestToDatabaseService>());
    EXPECT_EQ(core->get<BatteryChangeService>(), core->get<BatteryChangeService>());
    EXPECT_EQ(core->get<BatteryChargeService>(), core->get<BatteryChargeService>());
    EXPECT_EQ(core->get<ShutdownPCAndUPSEvent>(), core->get<ShutdownPCAndUPSEvent>());
    EXPECT_EQ(core->get<ScheduleStatusSavingService>(), core->get<ScheduleStatusSavingService>());
    EXPECT_EQ(core->get<ScheduleExportingStatusHistory>(), core->get<ScheduleExportingStatusHistory>());
    // These two are made anew on each request. Both pointers are still held while they are
    // compared, so a reused address cannot make two objects look like one.
    EXPECT_NE(core->get<LoadStatusHistoryService>(), core->get<LoadStatusHistoryService>());
    EXPECT_NE(core->get<AddScheduledTaskService>(), core->get<AddScheduledTaskService>());
    EXPECT_NE(dynamic_cast<SharedPreferencesStorage *>(core->get<LocalStorage>().get()), nullptr);

    // Found and polled without anyone asking.
    auto connection = core->get<GetConnectionStateService>();
    auto status = core->get<GetStatusService>();
    // qWaitFor keeps the event loop turning, which the port search and the poll need to make
    // progress. The limit of 20 seconds is an upper bound; the wait ends as soon as both
    // conditions hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection->isConnected() && status->lastStatus(); }, 20000));
    // Three polls show that the rhythm is established before it is measured.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), 3));

    // One poll: no more "Q1" than whole seconds passed, give or take the
    // ones at the edges of the window (a second poll would double them).
    simulator.clearReceived();
    QElapsedTimer window;
    window.start();
    // With one poll a second, six commands take over five seconds: at 5200 ms the limit below is 5
    // + 2 = 7, and six pass. Two polls would deliver six in about 2500 ms, where the limit is 2 +
    // 2 = 4, and the check fails.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), 6, 20000));
    EXPECT_LE(countOf(simulator.receivedCommands(), QStringLiteral("Q1")), window.elapsed() / 1000 + 2);
}

// The inner block destroys the container before anything is checked, so commands sent by
// destructors are caught as well as those sent by dispose.
TEST_F(CoreModuleTest, QuittingStopsThePollSendsNoCommandAndKeepsTheSettings)
{
    {
        ModuleContainer container;
        auto core = container.buildAndCommit(CoreModule());
        // The poll must be seen running first, otherwise the silence after disposal would prove
        // nothing.
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1")));
        waitForTask(core->get<LocalStorage>()->set(QStringLiteral("awake_time_key"), 7));
        // Keeps its own shared pointer, so the scheduler can still be asked for its state after
        // the injector has been disposed.
        auto scheduler = core->get<CronScheduler>();
        // From here on the log holds just what is sent during and after disposal.
        simulator.clearReceived();
        core->dispose();
        EXPECT_TRUE(scheduler->isStopped());
    }
    // Whatever was in flight at disposal has arrived by now.
    QTest::qWait(1500);
    for (const QString &command : simulator.receivedCommands())
        EXPECT_EQ(command, QStringLiteral("Q1")) << "sent at quit";
    // One poll may have been on its way. A poll still running would add at least one more during
    // the 1500 ms wait.
    EXPECT_LE(countOf(simulator.receivedCommands(), QStringLiteral("Q1")), 1);

    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << preferencesFile().toStdString();
    // Read from the file itself, not through the storage service, to prove that the value reached
    // the disk. A missing key would read as 0 and fail too.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("awake_time_key")).toInt(), 7);
}

// There are two ways to fail: an export without data is announced by a signal while the call
// itself ends normally, and a missing path is thrown to the caller.
TEST_F(CoreModuleTest, StatusHistoryExportsReportOnTheOneExportStream)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    auto exportData = core->get<ExportDataService>();
    EXPECT_EQ(exportData, core->get<ExportDataService>());
    QList<ExportingExceptionPtr> errors;
    QObject::connect(exportData.get(), &ExportDataService::failed,
                     [&errors](const ExportingExceptionPtr &error) { errors.append(error); });

    // Nothing recorded yet in the fresh database.
    auto exportStatus = core->get<ExportStatusHistoryService>();
    // A path is given, so no dialog is needed. The call must not throw here: waitForTask passes a
    // task's exception on, as the second export below relies on.
    waitForTask(exportStatus->call(ExportType::csv, {}, home.filePath(QStringLiteral("historico"))));
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_NE(dynamic_cast<const NoDataToExportError *>(errors[0].get()), nullptr);

    // The host gave no save-file dialog: asking for a path fails to the caller.
    EXPECT_THROW(waitForTask(exportStatus->call(ExportType::csv)), StateError);
    // Still the one error from before: the missing path was not announced on the stream as well.
    EXPECT_EQ(errors.size(), 1);
    // Neither failure may leave a table marked as being exported.
    EXPECT_FALSE(exportData->currentTable());
}

// The answer is an optional: empty until the first check has finished, then true or false. The
// wait is therefore for a value, not for a connection.
TEST_F(CoreModuleTest, ReachabilityIsFollowedFromStartUp)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    auto internet = core->get<InternetConnectionService>();
    EXPECT_EQ(internet, core->get<InternetConnectionService>());
    // Test runs point the check at a closed loopback port.
    ASSERT_TRUE(QTest::qWaitFor([&] { return internet->isConnected().has_value(); }, 20000));
    // An empty optional does not equal false, so this passes only on a finished check with a
    // negative answer.
    EXPECT_EQ(internet->isConnected(), false);
    core->dispose();
}

// Services that start their work in their constructors start in the order
// they are created, and a stream calls its listeners in the order they
// subscribed: the charge estimate is ready before the observers see a
// reading, status recording is the first to hear of the connection, and the
// mediator has taken back a stored battery test before the tasks load.
// Services not registered yet are passed over.
TEST_F(CoreModuleTest, ServicesStartInTheirOrder)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    const std::vector<std::string> created = core->createdTypeNames();
    // Only the relative order counts; other types may be created between these.
    const std::vector<std::string> order{
        "TutorialStatusService",
        "ShowTutorialService",
        "TutorialRouteObserver",
        "UpsSerialService",
        "CronScheduler",
        "ScheduleExportingStatusHistory",
        "GetConnectionStateService",
        "GetStatusService",
        "BatteryChargeService",
        "ScheduleStatusSavingService",
        "EventsAndFailuresObserverService",
        "ShutdownObserverService",
        "EventMediator",
        "ScheduleTasksService",
        "InternetConnectionService",
    };
    // These four must be present. Without this list, an empty result would pass, because absent
    // names are skipped.
    const std::vector<std::string> required{"UpsSerialService", "GetStatusService", "BatteryChargeService",
                                            "ScheduleStatusSavingService"};
    // Starts below the first index, so a service found at position 0 is accepted.
    std::ptrdiff_t previous = -1;
    std::string previousName = "the start";
    for (const std::string &name : order) {
        const auto found = std::find(created.begin(), created.end(), name);
        if (found == created.end()) {
            EXPECT_EQ(std::count(required.begin(), required.end(), name), 0) << name << " was not created";
            continue;
        }
        const std::ptrdiff_t at = found - created.begin();
        // Found at 4 and then at 9, two services are in order; a next one at 6 fails against 9.
        // The search then goes on from 6, so the message names the direct predecessor in the list.
        EXPECT_GT(at, previous) << name << " was created before " << previousName;
        previous = at;
        previousName = name;
    }
}

// Settings that cannot be read as stored cost only the feature they belong
// to its own choice: the core still starts, polls and records.
TEST_F(CoreModuleTest, UnreadableSettingsAtStartUpDegradeOnlyTheirOwnService)
{
    // Each value either has a type its reader cannot use, such as a number or an array, or is text
    // that does not parse.
    writePreferences(QJsonObject{
        {StorageKeys::isDataRecordingEnabled, QStringLiteral("yes")},
        {StorageKeys::statusRecording, QStringLiteral("{not json")},
        {StorageKeys::batteryPeakDuration, QStringLiteral("long")},
        {StorageKeys::ongoingEvent, 17},
        {ShutdownObserverService::enabledKey, QStringLiteral("on")},
        {ShutdownObserverService::awakeTimeKey, QJsonArray{1, 2}},
    });
    ModuleContainer container;
    std::shared_ptr<Injector> core;
    // The pointer is declared outside because the macro runs its statement in a block of its own,
    // where a variable declared inside would be lost.
    ASSERT_NO_THROW(core = container.buildAndCommit(CoreModule()));
    // The running state and the settings are read from the implementation. The raw pointer stays
    // valid because the injector keeps the shared instance.
    auto *recording = dynamic_cast<ScheduleStatusSavingServiceImpl *>(core->get<ScheduleStatusSavingService>().get());
    ASSERT_NE(recording, nullptr);
    auto status = core->get<GetStatusService>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->lastStatus() && recording->isRunning(); }, 30000));
    // The text that is not JSON is replaced by the complete default settings, not by a partly
    // filled model.
    EXPECT_EQ(recording->settings(), StatusRecordingModel::defaults());
    auto charge = core->get<BatteryChargeService>();
    // The unreadable peak duration must not keep the charge estimate from producing a value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return charge->value().has_value(); }, 30000));
}

// An automatic shutdown under way when the program quits stays scheduled:
// nothing taken apart at quit runs `shutdown -c` or sends the UPS anything.
TEST_F(CoreModuleTest, QuittingDuringAnAutomaticShutdownLeavesItScheduled)
{
    // Created before the commit, so it is in place before the observer can run its first shutdown
    // command.
    ShutdownLog shutdownLog;
    writePreferences(QJsonObject{
        {ShutdownObserverService::enabledKey, true},
        {ShutdownObserverService::awakeTimeKey, 5},
    });
    {
        ModuleContainer container;
        auto core = container.buildAndCommit(CoreModule());
        // GTEST_SKIP returns from the test at once, so nothing below runs without the observer.
        if (!core->has<ShutdownObserverService>())
            GTEST_SKIP() << "the automatic shutdown is not registered";
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1")));
        ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
        // Disposal has to come after the command was issued; quitting earlier would test a
        // shutdown that was not yet scheduled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shutdownLog.calls().isEmpty(); }, 30000));
        // Commands sent while the failure was being handled are dropped, so the log shows disposal
        // alone.
        simulator.clearReceived();
        core->dispose();
    }
    QTest::qWait(1500);
    // The awake time of 5 became the argument "+5". Comparing the whole list also catches a second
    // call, such as a cancellation added at quit.
    EXPECT_EQ(shutdownLog.calls(), QStringList{QStringLiteral("+5")});
    for (const QString &command : simulator.receivedCommands())
        EXPECT_EQ(command, QStringLiteral("Q1")) << "sent at quit";
}

// Every event reaches the in-app channel through the one dispatch; the
// Oberix link exists only once asked for and does not start by itself.
TEST_F(CoreModuleTest, NotificationsGoThroughOneDispatchAndTheOberixLinkWaits)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    auto app = core->get<AppNotifier>();
    EXPECT_EQ(app, core->get<AppNotifier>());
    EXPECT_EQ(core->get<NotificationMediator>(), core->get<NotificationMediator>());
    QList<Event> events;
    // Connected before the event is sent, so the signal cannot be missed.
    QObject::connect(app.get(), &AppNotifier::eventSent, [&events](const Event &event) { events.append(event); });
    waitForTask(core->get<OutcomeNotifier>()->notify(Event{EventType::gridFailure, std::nullopt}));
    // The task of notify may end before the in-app channel has emitted, so the signal is waited
    // for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 20000));
    EXPECT_EQ(events[0].type, EventType::gridFailure);

    // The start-up look at the Oberix settings runs at commit; with nothing
    // stored it leaves the link alone.
    const std::vector<std::string> created = core->createdTypeNames();
    // Counted before the test asks for the service, since asking could create it and hide that the
    // commit did not.
    EXPECT_EQ(std::count(created.begin(), created.end(), "OberixStartUp"), 1);
    auto startUp = core->get<OberixStartUp>();
    // The absence of the mediator means something only once the look at the settings is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return startUp->isDone(); }, 20000));
    // The names are fetched again, because the first list is a copy taken before the look had
    // finished.
    const std::vector<std::string> afterLook = core->createdTypeNames();
    EXPECT_EQ(std::count(afterLook.begin(), afterLook.end(), "OberixMediator"), 0);
    // The first request creates the link; the next line shows that later requests share it.
    auto oberix = core->get<OberixMediator>();
    EXPECT_EQ(oberix, core->get<OberixMediator>());
    // Nothing stored: no access key, nothing sent.
    EXPECT_THROW(waitForTask(oberix->start()), AccessKeyException);
    core->dispose();
}

// After checking that each part of the event chain exists once, follows one mains failure from the
// simulator to both of its ends, the database and the in-app signal.
TEST_F(CoreModuleTest, EventEngineIsWiredOnceAndRecordsAMainsFailure)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    EXPECT_EQ(core->get<EventMediator>(), core->get<EventMediator>());
    EXPECT_EQ(core->get<ScheduleTasksService>(), core->get<ScheduleTasksService>());
    EXPECT_EQ(core->get<TestTrackingService>(), core->get<TestTrackingService>());
    EXPECT_EQ(core->get<ShutdownTrackingService>(), core->get<ShutdownTrackingService>());
    EXPECT_EQ(core->get<EventsAndFailuresSavingHandlerService>(), core->get<EventsAndFailuresSavingHandlerService>());
    EXPECT_EQ(core->get<AutonomyTestsHandlerService>(), core->get<AutonomyTestsHandlerService>());
    EXPECT_EQ(core->get<EventsAndFailuresObserverService>(), core->get<EventsAndFailuresObserverService>());
    EXPECT_EQ(core->get<ShutdownObserverService>(), core->get<ShutdownObserverService>());
    EXPECT_EQ(core->get<NotificationMediator>(), core->get<NotificationMediator>());
    EXPECT_EQ(core->get<OutcomeNotifier>(), core->get<OutcomeNotifier>());
    EXPECT_EQ(core->get<AppNotifier>(), core->get<AppNotifier>());
    // The failure is provoked only after the mediator has resumed, so the event meets a working
    // chain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return core->get<EventMediator>()->isResumed(); }, 10000));

    // A mains failure at the UPS reaches the database file and the in-app channel.
    QSignalSpy inApp(core->get<AppNotifier>().get(), &AppNotifier::eventSent);
    // At least one poll has gone out with the mains present, so the failure comes as a change.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1")));
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    auto sqlite = core->get<SQLiteService>();
    // Runs the query anew on each call, so it can serve as a condition to wait on. The text is the
    // Portuguese description under which the failure is stored.
    const auto gridFailureRows = [&] {
        const auto database = waitForTask(sqlite->openDatabase());
        return waitForTask(database->query(
                               QStringLiteral("SELECT id FROM events_and_failures WHERE alert_description = ?"),
                               {QStringLiteral("Falha na rede elétrica")}))
            .size();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return gridFailureRows() == 1; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Other events may arrive first or in between, so all recorded signals are searched,
            // not just the first.
            for (const QList<QVariant> &args : inApp)
                if (args.first().value<Event>().type == EventType::gridFailure)
                    return true;
            return false;
        },
        10000));
    // Counted once more after the second wait: further polls reporting the same failure must not
    // have added a row.
    EXPECT_EQ(gridFailureRows(), 1);
}

// No task can run from a database that does not open: the user hears of it
// at start, though no UPS is attached and so nothing is written. The file is
// left as it is.
TEST_F(CoreModuleTest, ADamagedDatabaseIsToldAtStartWithoutAUps)
{
    // Done before the commit, so that port discovery has no simulator to find.
    setExtraPorts({});
    struct Case {
        const char *name;
        bool garbage; // otherwise a database whose check fails
    };
    const Case cases[] = {{"garbage", true}, {"a damaged page", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = home.filePath(QStringLiteral("vantelo"));
        // The second case must not inherit the file, or anything else, from the first.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(AppSupportDirectory::databaseFileName));
        if (c.garbage) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Two pages' worth of the letter x lack the header that SQLite expects, so the file is
            // no database at all.
            file.write(QByteArray(8192, 'x'));
        } else {
            {
                // The block closes the connection before the file is altered by hand, so SQLite
                // cannot write over the damage.
                SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                // The page size has to be set before the first table is created; the offset used
                // for the damage depends on it.
                raw.exec("PRAGMA page_size = 4096; CREATE TABLE kept (x TEXT); PRAGMA user_version = 1");
                // 200 rows of 100 characters are over 20000 bytes, so the table covers more than
                // five pages and the third page holds rows.
                for (int i = 0; i < 200; ++i)
                    raw.exec("INSERT INTO kept VALUES ('" + std::string(100, 'a' + i % 26) + "')");
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Offset 8200 is eight bytes into the third page, just past the header of a leaf page,
            // where its two-byte cell pointers begin. Filled with 0xff they become 65535, far
            // beyond the 4096-byte page. The file header stays intact, so the damage shows when
            // the pages are checked.
            ASSERT_TRUE(file.seek(2 * 4096 + 8));
            file.write(QByteArray(64, '\xff'));
        }
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The bytes are kept for comparison after the core has run on the file.
        const QByteArray before = original.readAll();
        original.close();

        ModuleContainer container;
        auto core = container.buildAndCommit(CoreModule());
        QList<StorageFailureKind> told;
        QString title;
        // Connected before the first wait, as the report is expected once the event loop runs.
        QObject::connect(core->get<AppNotifier>().get(), &AppNotifier::errorAdded, [&](std::exception_ptr error) {
            // An exception_ptr can be examined only by rethrowing it. Errors of other types are
            // ignored, so they can neither satisfy the wait nor fail the comparison.
            try {
                std::rethrow_exception(error);
            } catch (const StorageFailureError &failure) {
                told.append(failure.kind());
                title = failure.title();
            } catch (...) {
            }
        });
        auto *tasks = dynamic_cast<ScheduleTasksServiceImpl *>(core->get<ScheduleTasksService>().get());
        ASSERT_NE(tasks, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 20000));
        // A damaged file is not read again.
        EXPECT_FALSE(tasks->isLoaded());
        // Comparing with a list of one also checks that the user is told once. Both kinds of
        // damage give the same answer.
        EXPECT_EQ(told, QList<StorageFailureKind>{StorageFailureKind::databaseDamaged});
        EXPECT_EQ(title, QStringLiteral("Banco de dados danificado"));
        EXPECT_TRUE(tasks->scheduledIds().isEmpty());
        EXPECT_FALSE(core->get<UpsSerialService>()->isConnected());
        // Disposed before the file is read again, so a write made while shutting down would be
        // noticed too.
        core->dispose();

        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), before);
    }
}
