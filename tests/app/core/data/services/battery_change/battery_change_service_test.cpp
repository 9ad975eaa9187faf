/*
 * Drives the battery change reminder through simulated days and counts its changeDue signals. A
 * record is put in the preferences file, start builds the service and waits for its start-up read,
 * and passDays moves the shared manual clock so that the cron scheduler fires the daily check. The
 * record has to be stored before start for the start-up check to see it; a record given to save
 * later waits for the next midnight.
 */
#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "platform/cron/cron_scheduler.h"
#include "support/manual_timekeeper.h"
#include "support/wait_for_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct ReminderTest : ::testing::Test {
    explicit ReminderTest(QDateTime start = QDateTime(QDate(2024, 3, 10), QTime(10, 0)))
        : clock(std::make_shared<ManualTimekeeper>(start))
    {
    }

    QTemporaryDir dir;
    std::shared_ptr<ManualTimekeeper> clock;
    SharedPreferencesStorage storage{dir.filePath(QStringLiteral("preferences.json"))};
    CronScheduler scheduler{clock};
    std::unique_ptr<BatteryChangeService> service;
    std::unique_ptr<QSignalSpy> due;

    void store(const BatteryChangeModel &model)
    {
        waitForTask(storage.set(BatteryChangeService::batteryChangeKey, model.toJson()));
    }

    void start()
    {
        service = std::make_unique<BatteryChangeService>(storage, scheduler, *clock);
        due = std::make_unique<QSignalSpy>(service.get(), &BatteryChangeService::changeDue);
        QSignalSpy ready(service.get(), &BatteryChangeService::initialized);
        // The start-up read may end before the spy is attached or after; isInitialized covers the
        // first case and the wait, up to five seconds, the second.
        ASSERT_TRUE(service->isInitialized() || ready.wait(5000));
    }

    void passDays(int days)
    {
        // A day is 1440 one-minute steps, so the scheduler sees every minute, midnight included,
        // instead of one jump.
        for (int i = 0; i < days * 24 * 60; ++i)
            clock->advance(1min);
    }
};

BatteryChangeModel changed(QDate date, int months, QTime time = QTime(10, 0))
{
    return BatteryChangeModel{QDateTime(date, time), months};
}

struct ReminderAtTheEndOfFebruary : ReminderTest {
    ReminderAtTheEndOfFebruary() : ReminderTest(QDateTime(QDate(2024, 2, 28), QTime(12, 0))) {}
};

} // namespace

TEST_F(ReminderTest, DueRecordWarnsOnceAtStartUpThenOnceADay)
{
    store(changed(QDate(2023, 3, 10), 12)); // exactly twelve months ago: due
    start();
    EXPECT_EQ(due->count(), 1);
    clock->advance(2min); // the scheduler's first ticks
    EXPECT_EQ(due->count(), 1);
    // From 10:00 to 10:00 the day crosses one midnight, hence one more warning.
    passDays(1);
    EXPECT_EQ(due->count(), 2);
    passDays(2);
    EXPECT_EQ(due->count(), 4);
}

TEST_F(ReminderAtTheEndOfFebruary, EndOfMonthIsLoweredToTheShorterMonth)
{
    // There is no 31 February, so one month later becomes the 29th in this leap year.
    store(changed(QDate(2024, 1, 31), 1, QTime(8, 0)));
    start();
    EXPECT_EQ(due->count(), 0);
    // Due from 29 February, 08:00; the daily check at the day's first tick
    // (midnight) sees it on 1 March.
    passDays(1);
    EXPECT_EQ(due->count(), 0);
    passDays(1);
    EXPECT_EQ(due->count(), 1);
}

TEST_F(ReminderTest, RecordSavedWhileRunningIsCheckedFromTheNextDay)
{
    start();
    EXPECT_FALSE(service->isScheduled());
    waitForTask(service->save(changed(QDate(2020, 1, 1), 6)));
    EXPECT_TRUE(service->current.has_value());
    EXPECT_TRUE(service->isScheduled());
    clock->advance(5min);
    // The record has been due since July 2020, yet saving it does not warn; the next midnight
    // does.
    EXPECT_EQ(due->count(), 0);
    passDays(1);
    EXPECT_EQ(due->count(), 1);
}

TEST_F(ReminderTest, NewRecordReplacesTheOldOneForTheDailyCheck)
{
    // Due on 1 January 2025, so silent; its replacement below has been due since 1 January 2024.
    store(changed(QDate(2024, 1, 1), 12));
    start();
    EXPECT_EQ(due->count(), 0);
    waitForTask(service->save(changed(QDate(2023, 1, 1), 12)));
    passDays(1);
    EXPECT_EQ(due->count(), 1);
}

TEST_F(ReminderTest, InvalidRecordSetsNothingUp)
{
    // A change frequency of zero months makes the whole record unusable, so neither current nor a
    // schedule is set.
    waitForTask(storage.set(BatteryChangeService::batteryChangeKey,
                            QStringLiteral("{\"lastChangeDate\":1000,\"changeFrequency\":0}")));
    start();
    EXPECT_FALSE(service->current);
    EXPECT_FALSE(service->isScheduled());
    passDays(1);
    EXPECT_EQ(due->count(), 0);
}

TEST_F(ReminderTest, AServiceGoneBeforeOrAfterItsStartUpReadLeavesNothingBehind)
{
    store(changed(QDate(2023, 1, 10), 12));

    // Gone while the start-up read is in flight.
    service = std::make_unique<BatteryChangeService>(storage, scheduler, *clock);
    QCoreApplication::processEvents();
    service.reset();
    // Gives the abandoned read time to finish after its service is gone.
    QTest::qWait(100);

    // Gone after it scheduled its daily check.
    start();
    ASSERT_TRUE(service->isScheduled());
    service.reset();
    passDays(2);
    store(changed(QDate(2024, 3, 1), 12));
    EXPECT_EQ(scheduler.jobCount(), 0);
}
