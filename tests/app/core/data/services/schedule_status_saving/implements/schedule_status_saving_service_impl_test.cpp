#include "app/core/data/services/schedule_status_saving/implements/schedule_status_saving_service_impl.h"

#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/status_history/status_saving_transaction.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_connection_state_service.h"
#include "support/fake_cron_clock.h"
#include "support/fake_status_service.h"
#include "support/database_hold.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

StatusModel reading()
{
    StatusModel status;
    status.inputVoltage = 220;
    status.outputVoltage = 219;
    status.power = 35;
    status.frequency = 60;
    status.batteryVoltage = 27;
    status.temperature = 40;
    return status;
}

class ScheduleStatusSavingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        status.setLast(reading());
        charge.estimate = 87.5;
        connection.setConnected(true);
    }

    // Writes the settings as the history-management screen does, before the
    // service exists.
    void store(std::optional<bool> enabled, std::optional<QString> record)
    {
        if (enabled)
            waitForTask(preferences.set(StorageKeys::isDataRecordingEnabled, *enabled, false));
        if (record)
            waitForTask(preferences.set(StorageKeys::statusRecording, *record, false));
    }

    ScheduleStatusSavingServiceImpl &create()
    {
        service = std::make_unique<ScheduleStatusSavingServiceImpl>(scheduler, preferences, saving, status, connection,
                                                                    charge);
        EXPECT_TRUE(waitUntil([&] { return service->settings().has_value(); }));
        return *service;
    }

    int rowCount() { return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history")).value(0).value("n").toInt(); }

    // One poll: the last reading arrives again (none: nothing arrives).
    void poll() { status.publish(status.lastStatus()); }

    // Lets `span` of scheduler time pass in steps, a reading arriving before
    // each tick and each store finishing before the next tick.
    void run(std::chrono::seconds span, std::chrono::seconds step = 1s)
    {
        for (auto passed = 0s; passed < span; passed += step) {
            const int before = rowCount();
            poll();
            clock->advance(step);
            waitUntil([&] { return rowCount() > before; }, 300ms);
        }
    }

    // The table ends up with `n` rows (a store may still be finishing).
    void expectRows(int n)
    {
        waitUntil([&] { return rowCount() == n; }, 10s);
        EXPECT_EQ(rowCount(), n);
    }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The service over `storage` in place of the fixture's preferences.
    void createOver(LocalStorage &storage)
    {
        service = std::make_unique<ScheduleStatusSavingServiceImpl>(scheduler, storage, saving, status, connection,
                                                                    charge);
        ASSERT_TRUE(waitUntil([&] { return service->settings().has_value(); }));
    }

    void addRow(const QDateTime &createdAt)
    {
        db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                                 "battery_charge, battery_voltage, temperature, status, created_at) "
                                 "VALUES (220, 220, 10, 60, 100, 27, 30, 0, ?)"),
                  {createdAt.toString(timeFormat)});
    }

    QTemporaryDir dir;
    SharedPreferencesStorage preferences{dir.filePath(QStringLiteral("preferences.json"))};
    TemporaryDatabase db;
    StatusSavingTransaction saving{*db.service};
    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 3, 31), QTime(12, 0, 0, 500)));
    CronScheduler scheduler{clock};
    FakeStatusService status;
    FakeConnectionStateService connection;
    FakeBatteryChargeService charge;
    std::unique_ptr<ScheduleStatusSavingServiceImpl> service;
};

TEST_F(ScheduleStatusSavingTest, FreshInstallationStoresOneRowAMinuteAndKeepsOneDay)
{
    const QDateTime now = clock->now();
    addRow(now.addSecs(-86400 - 30));  // older than one day at the next store
    addRow(now.addSecs(-86400 + 3600)); // still inside the day
    create();
    QSignalSpy saved(service.get(), &ScheduleStatusSavingService::statusSaved);

    poll();
    clock->advance(30s); // 12:00:30: no minute boundary yet
    pumpEvents(100ms);
    EXPECT_EQ(saved.count(), 0);
    clock->advance(30s); // 12:01:00
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));

    const auto stored = saved.at(0).at(0).value<StatusModel>();
    EXPECT_TRUE(stored.id.has_value());
    EXPECT_EQ(stored.battery, 87.5);
    // Dated when its reading came (12:00:00), not when the tick stored it.
    EXPECT_EQ(stored.createdAt, QDateTime(QDate(2024, 3, 31), QTime(12, 0, 0, 500)));
    const auto rows = db.query(QStringLiteral("SELECT id, battery_charge FROM status_history ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).value("id").toInt(), *stored.id);
    EXPECT_DOUBLE_EQ(rows.at(1).value("battery_charge").toDouble(), 87.5);

    run(240s, 60s);
    expectRows(2 + 4);
}

TEST_F(ScheduleStatusSavingTest, StoredSettingsDecideThePeriodAndTheRetention)
{
    const QString week2Every10 = StatusRecordingModel{RecordingInterval::week, 2, 10, 1000}.toJson();
    struct Case {
        const char *name;
        std::optional<bool> enabled;
        std::optional<QString> record;
        StatusRecordingModel expected;
        bool keepsEveryRow; // a record that cannot be read deletes nothing
    };
    const StatusRecordingModel defaults = StatusRecordingModel::defaults();
    const std::vector<Case> cases = {
        {"enabled", true, week2Every10, {RecordingInterval::week, 2, 10, 1000}, false},
        {"never enabled", std::nullopt, std::nullopt, defaults, false},
        {"disabled with a record", false, week2Every10, defaults, false},
        {"disabled with a damaged record", false, QStringLiteral("{"), defaults, false},
        {"enabled without a record", true, std::nullopt, defaults, false},
        {"damaged record", true, QStringLiteral("{\"recordingInterval\":"), defaults, true},
        {"unknown unit", true, QStringLiteral("{\"recordingInterval\":\"hour\",\"maxRecordingPeriod\":1,"
                                               "\"recordingToDatabasePeriod\":5}"), defaults, true},
        {"no period", true, QStringLiteral("{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1}"), defaults,
         true},
        {"period 0", true, StatusRecordingModel{RecordingInterval::day, 1, 0, {}}.toJson(), defaults, true},
    };
    for (const Case &c : cases) {
        waitForTask(preferences.remove(StorageKeys::isDataRecordingEnabled));
        waitForTask(preferences.remove(StorageKeys::statusRecording));
        store(c.enabled, c.record);
        create();
        EXPECT_EQ(service->settings(), c.expected) << c.name;
        EXPECT_EQ(service->keepsEveryRow(), c.keepsEveryRow) << c.name;
        EXPECT_TRUE(service->isRunning()) << c.name;
        service.reset();
    }
}

TEST_F(ScheduleStatusSavingTest, AWronglyTypedSettingDeletesNothing)
{
    const QDateTime now = clock->now();
    addRow(now.addDays(-200));
    addRow(now.addDays(-3));
    struct Case {
        const char *name;
        QVariant enabled;
        QVariant record;
    };
    const std::vector<Case> cases = {
        {"record stored as a number", true, 7},
        {"switch stored as a text", QStringLiteral("sim"), StatusRecordingModel::defaults().toJson()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        waitForTask(preferences.set(StorageKeys::isDataRecordingEnabled, c.enabled, false));
        waitForTask(preferences.set(StorageKeys::statusRecording, c.record, false));
        const int before = rowCount();
        create();
        EXPECT_TRUE(service->keepsEveryRow());
        EXPECT_EQ(service->settings(), StatusRecordingModel::defaults());
        run(60s, 60s);
        expectRows(before + 1);
        service.reset();
    }
}

TEST_F(ScheduleStatusSavingTest, ScheduleFollowsThePeriod)
{
    const std::vector<std::pair<int, QString>> cases = {
        {1, "*/1 - - - - -"},  {10, "*/10 - - - - -"}, {30, "*/30 - - - - -"},
        {60, "- */1 - - - -"}, {120, "- */2 - - - -"},  {90, "*/30 */1 - - - -"},
    };
    for (const auto &[seconds, fields] : cases)
        EXPECT_EQ(ScheduleStatusSavingServiceImpl::scheduleFor(seconds).toString(), fields) << seconds;
}

TEST_F(ScheduleStatusSavingTest, RetentionCutOff)
{
    struct Case {
        QDateTime now;
        StatusRecordingModel settings;
        QString cutoff;
    };
    const QTime noon(12, 0);
    const std::vector<Case> cases = {
        {QDateTime(QDate(2024, 3, 31), noon), {RecordingInterval::month, 1, 30, {}}, "2024-02-29 12:00:00"},
        {QDateTime(QDate(2023, 3, 31), noon), {RecordingInterval::month, 1, 30, {}}, "2023-02-28 12:00:00"},
        {QDateTime(QDate(2024, 5, 15), noon), {RecordingInterval::week, 2, 10, {}}, "2024-05-01 12:00:00"},
        {QDateTime(QDate(2024, 5, 15), noon), {RecordingInterval::day, 1, 60, {}}, "2024-05-14 12:00:00"},
        {QDateTime(QDate(2024, 2, 29), noon), {RecordingInterval::year, 1, 60, {}}, "2023-02-28 12:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScheduleStatusSavingServiceImpl::limitDate(c.now, c.settings).toString(timeFormat), c.cutoff)
            << c.cutoff.toStdString();
}

TEST_F(ScheduleStatusSavingTest, EnablingCustomRecordingReplacesTheJobAndTurningItOffRestoresTheDefaults)
{
    create();
    const QString every10 = StatusRecordingModel{RecordingInterval::week, 2, 10, {}}.toJson();
    // Two writes in a row, as the screen saves: only the newest read applies.
    auto record = preferences.set(StorageKeys::statusRecording, every10);
    auto flag = preferences.set(StorageKeys::isDataRecordingEnabled, true);
    waitForTask(std::move(record));
    waitForTask(std::move(flag));
    ASSERT_TRUE(waitUntil([&] { return service->settings() && service->settings()->recordingToDatabasePeriod == 10; }));
    pumpEvents(50ms);
    EXPECT_EQ(scheduler.jobCount(), 1);

    run(60s, 10s);
    expectRows(6);

    // Two days old: kept for two weeks, gone once recording keeps one day.
    addRow(clock->now().addDays(-2));
    waitForTask(preferences.set(StorageKeys::isDataRecordingEnabled, false));
    ASSERT_TRUE(waitUntil([&] { return service->settings() == StatusRecordingModel::defaults(); }));
    EXPECT_EQ(scheduler.jobCount(), 1);
    // 12:01:00 now; the next store is at 12:02:00, then one a minute.
    run(180s, 60s);
    expectRows(6 + 3);
}

TEST_F(ScheduleStatusSavingTest, NothingIsStoredWithoutAReadingOrAnEstimate)
{
    charge.estimate.reset();
    create();
    run(120s, 60s);
    EXPECT_EQ(rowCount(), 0);

    charge.estimate = 40;
    status.setLast(std::nullopt);
    run(120s, 60s);
    EXPECT_EQ(rowCount(), 0);

    status.setLast(reading());
    run(60s, 60s);
    expectRows(1);
}

TEST_F(ScheduleStatusSavingTest, RecordingPausesWhileTheUpsIsAway)
{
    create();
    run(60s, 60s);
    ASSERT_EQ(rowCount(), 1);

    connection.setConnected(false);
    EXPECT_FALSE(service->isRunning());
    run(300s, 60s);
    EXPECT_EQ(rowCount(), 1);

    connection.setConnected(true);
    run(60s, 60s);
    expectRows(2);
}

// Replies the link refuses publish nothing while the last reading stays: a
// tick stores only a reading that came since the previous row.
TEST_F(ScheduleStatusSavingTest, AReadingIsStoredOnceThoughItStaysTheLastOne)
{
    store(true, StatusRecordingModel{RecordingInterval::day, 1, 1, {}}.toJson());
    create();
    run(3s);
    expectRows(3);

    // Seven seconds of refused replies: the last reading stays, none arrives.
    for (int second = 0; second < 7; ++second) {
        clock->advance(1s);
        pumpEvents(50ms);
    }
    EXPECT_EQ(rowCount(), 3);

    // A reading again: the next tick stores it.
    poll();
    clock->advance(1s);
    expectRows(4);
}

// A reading taken on mains and stored 36 s later, behind other work of the
// database, after the mains failed: it keeps the time it came, so the history
// never shows the UPS on mains during the outage.
TEST_F(ScheduleStatusSavingTest, AReadingStoredLateKeepsTheTimeItCame)
{
    create();
    clock->advance(59s); // 12:00:59.5
    poll();
    {
        DatabaseHold hold(db.database());
        clock->advance(1s); // 12:01:00.5: the tick takes the reading, its store waits
        pumpEvents(50ms);
        clock->advance(20s); // 12:01:20.5: the mains fail
        StatusModel failing = reading();
        failing.inputVoltage = 0;
        failing.status = StatusModel::GridFailureBit;
        status.publish(failing);
        clock->advance(16s);
        pumpEvents(50ms);
    }
    expectRows(1);
    clock->advance(24s); // 12:02:00.5
    expectRows(2);
    const QList<SqlRow> rows =
        db.query(QStringLiteral("SELECT input_voltage, status, created_at FROM status_history ORDER BY id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("input_voltage").toInt(), 220);
    EXPECT_EQ(rows[0].value("created_at").toString(), QStringLiteral("2024-03-31 12:00:59"));
    EXPECT_EQ(rows[1].value("status").toInt(), StatusModel::GridFailureBit);
    EXPECT_EQ(rows[1].value("created_at").toString(), QStringLiteral("2024-03-31 12:01:20"));
}

// Both settings files damaged: the store starts on its defaults, which would
// keep one day. Ten days of history stay whole, across a restart too, until
// recording settings are saved again.
TEST_F(ScheduleStatusSavingTest, LostSettingsDeleteNoHistoryUntilRecordingSettingsAreSavedAgain)
{
    QTemporaryDir lostDir;
    const QString file = lostDir.filePath(QStringLiteral("preferences.json"));
    writeBytes(file, R"({"is_data_recording_enabled": tr)");
    writeBytes(file + QStringLiteral(".last-good"), R"({"is_data_rec)");
    const QDateTime start = clock->now();
    const int history = 240; // one row an hour, the oldest ten days old
    for (int hours = history; hours > 0; --hours)
        addRow(start.addSecs(-3600LL * hours));

    auto lost = std::make_unique<SharedPreferencesStorage>(file);
    createOver(*lost);
    EXPECT_TRUE(service->keepsEveryRow());
    run(180s, 60s);
    expectRows(history + 3);

    service.reset();
    lost = std::make_unique<SharedPreferencesStorage>(file);
    createOver(*lost);
    EXPECT_TRUE(service->keepsEveryRow());
    run(60s, 60s);
    expectRows(history + 4);

    // The recording tab saved (custom recording off): one day is kept again.
    waitForTask(lost->set(StorageKeys::isDataRecordingEnabled, false));
    ASSERT_TRUE(waitUntil([&] { return !service->keepsEveryRow(); }));
    run(60s, 60s);
    const QString cutoff = clock->now().addDays(-1).toString(timeFormat);
    ASSERT_TRUE(waitUntil([&] {
        return db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history WHERE created_at <= ?"), {cutoff})
                   .value(0)
                   .value("n")
                   .toInt()
               == 0;
    }, 10s));
    expectRows(23 + 5);
    service.reset();
    lost = std::make_unique<SharedPreferencesStorage>(file);
    EXPECT_EQ(waitForTask(lost->get<bool>(StorageKeys::recordingSettingsLost)), std::nullopt);
}

} // namespace
