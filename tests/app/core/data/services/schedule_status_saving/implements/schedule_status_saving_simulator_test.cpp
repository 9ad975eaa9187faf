#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"

#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_cron_clock.h"
#include "support/simulator_process.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// The real serial link and poll against the simulator; the recording job runs
// on a clock the test drives.
class StatusRecordingSimulatorTest : public UpsSimulatorFixture
{
protected:
    int rowCount() { return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).value(0).value("n").toInt(); }

    // One minute of recording time; true when a row was stored in it.
    bool minutePasses()
    {
        const int before = rowCount();
        clock->advance(60s);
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

} // namespace
