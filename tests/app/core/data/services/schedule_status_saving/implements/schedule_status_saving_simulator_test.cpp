#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_cron_clock.h"
#include "support/simulator_process.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// The real serial link and poll against the simulator; the recording job runs
// on a clock the test drives.
class StatusRecordingSimulatorTest : public UpsSimulatorFixture
{
protected:
    int rowCount() { return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).value(0).value("n").toInt(); }

    // One minute of recording time, after the next real poll (a row is
    // stored only from a reading that came since the last one); true when a
    // row was stored in it.
    // A row is taken only from a reading that came since the last one: the
    // minute passes once one has.
    void minutePassesAfterAReading()
    {
        const qsizetype polls = simulator.receivedCommands().count(QStringLiteral("Q1"));
        // The second poll goes out once the first one's reply is handled. No
        // poll goes out while the UPS is away: the wait is only a bound then.
        (void)waitUntil([&] { return simulator.receivedCommands().count(QStringLiteral("Q1")) >= polls + 2; }, 5s);
        clock->advance(60s);
    }

    bool minutePasses()
    {
        const int before = rowCount();
        minutePassesAfterAReading();
        return waitUntil([&] { return rowCount() > before; }, 2s);
    }

    QTemporaryDir dir;
    SharedPreferencesStorage preferences{dir.filePath(QStringLiteral("preferences.json"))};
    TemporaryDatabase db;
    StatusSavingTransaction saving{*db.service};
    std::shared_ptr<FakeCronClock> clock = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 6, 3), QTime(9, 0, 10)));
    CronScheduler recordingScheduler{clock};
    CronScheduler pollScheduler;
    FakeBatteryChargeService charge;
};

TEST_F(StatusRecordingSimulatorTest, RowsStopWhileTheUpsIsUnpluggedAndResumeAfter)
{
    UpsSerialServiceImpl ups(std::make_shared<NativeUpsSerialBindings>());
    GetConnectionStateServiceImpl connection(ups);
    GetStatusServiceImpl status(&ups, &pollScheduler);
    charge.estimate = 100;
    ScheduleStatusSavingServiceImpl recording(recordingScheduler, preferences, saving, status, connection, charge);
    ASSERT_TRUE(waitUntil([&] { return status.lastStatus().has_value() && recording.isRunning(); }, 60s));

    ASSERT_TRUE(minutePasses());
    const auto row = db.query(QStringLiteral("SELECT input_voltage, battery_charge FROM status_history")).value(0);
    EXPECT_GT(row.value("input_voltage").toDouble(), 0);
    EXPECT_EQ(row.value("battery_charge").toDouble(), 100);

    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return !connection.isConnected() && !recording.isRunning(); }, 60s));
    const int whileAway = rowCount();
    for (int minute = 0; minute < 3; ++minute)
        EXPECT_FALSE(minutePasses());
    EXPECT_EQ(rowCount(), whileAway);

    ASSERT_TRUE(simulator.replug());
    ASSERT_TRUE(waitUntil([&] { return status.lastStatus().has_value() && recording.isRunning(); }, 60s));
    EXPECT_TRUE(minutePasses());
}

TEST_F(StatusRecordingSimulatorTest, ADamagedRecordLeavesEveryOldRowInPlace)
{
    // Months of history, then custom recording whose record is damaged.
    const QDateTime now = clock->now();
    for (int days : {400, 90, 30, 2, 1})
        db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                 "battery_charge, battery_voltage, temperature, status, created_at) "
                                 "VALUES (220, 220, 10, 60, 100, 27, 30, 0, ?)"),
                  {now.addDays(-days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    waitForTask(preferences.set(StorageKeys::isDataRecordingEnabled, true, false));
    waitForTask(preferences.set(StorageKeys::statusRecording, QStringLiteral("{\"recordingInterval\":\"day\",\"max"), false));

    UpsSerialServiceImpl ups(std::make_shared<NativeUpsSerialBindings>());
    GetConnectionStateServiceImpl connection(ups);
    GetStatusServiceImpl status(&ups, &pollScheduler);
    charge.estimate = 100;
    ScheduleStatusSavingServiceImpl recording(recordingScheduler, preferences, saving, status, connection, charge);
    ASSERT_TRUE(waitUntil([&] { return status.lastStatus().has_value() && recording.isRunning(); }, 60s));
    EXPECT_TRUE(recording.keepsEveryRow());

    for (int minute = 0; minute < 3; ++minute)
        ASSERT_TRUE(minutePasses());
    EXPECT_EQ(rowCount(), 5 + 3);

    // A readable record brings the retention back.
    QSignalSpy applied(&recording, &ScheduleStatusSavingServiceImpl::settingsApplied);
    waitForTask(preferences.set(StorageKeys::statusRecording,
                                StatusRecordingModel{RecordingInterval::day, 7, 60, {}}.toJson()));
    ASSERT_TRUE(waitUntil([&] { return applied.count() > 0 && recording.isRunning(); }, 10s));
    EXPECT_FALSE(recording.keepsEveryRow());
    // The next store removes what is older than a week.
    minutePassesAfterAReading();
    EXPECT_TRUE(waitUntil([&] { return rowCount() == 2 + 3 + 1; }, 5s)) << rowCount();
}

// Recording every second while the UPS answers replies the link refuses (a
// load of four digits): the last reading stays while the link holds, but no
// row is stored from it.
TEST_F(StatusRecordingSimulatorTest, RefusedRepliesStoreNoRowWhileTheLinkHolds)
{
    waitForTask(preferences.set(StorageKeys::isDataRecordingEnabled, true, false));
    waitForTask(preferences.set(StorageKeys::statusRecording,
                                StatusRecordingModel{RecordingInterval::day, 1, 1, {}}.toJson(), false));
    UpsSerialServiceImpl ups(std::make_shared<NativeUpsSerialBindings>());
    GetConnectionStateServiceImpl connection(ups);
    GetStatusServiceImpl status(&ups, &pollScheduler);
    QSignalSpy readings(&status, &GetStatusService::statusReceived);
    charge.estimate = 100;
    ScheduleStatusSavingServiceImpl recording(recordingScheduler, preferences, saving, status, connection, charge);
    ASSERT_TRUE(waitUntil([&] { return !readings.isEmpty() && recording.isRunning(); }, 60s));
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return rowCount() == 1; }, 5s));

    ASSERT_TRUE(simulator.set(QStringLiteral("set load 1000")));
    simulator.clearReceived();
    // The second poll since goes out once the first one's refused reply is handled.
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), 2));
    const qsizetype published = readings.count();
    // This tick may still store the last reading that came before.
    clock->advance(1s);
    pumpEvents(300ms);
    const int rows = rowCount();
    for (int poll = 3; poll <= 5; ++poll) {
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), poll));
        ASSERT_TRUE(connection.isConnected()) << "fewer than seven refusals keep the link";
        clock->advance(1s);
        // Nothing is to come: the wait is only a bound.
        pumpEvents(300ms);
    }
    EXPECT_TRUE(status.lastStatus().has_value());
    EXPECT_EQ(readings.count(), published);
    EXPECT_EQ(rowCount(), rows);

    // A valid reply again: the next tick stores it.
    ASSERT_TRUE(simulator.set(QStringLiteral("set load 045")));
    ASSERT_TRUE(waitUntil([&] { return readings.count() > published && recording.isRunning(); }, 60s));
    clock->advance(1s);
    EXPECT_TRUE(waitUntil([&] { return rowCount() == rows + 1; }, 5s));
    const auto row = db.query(QStringLiteral("SELECT power FROM status_history ORDER BY id DESC")).value(0);
    EXPECT_EQ(row.value("power").toInt(), 45);
}

} // namespace
