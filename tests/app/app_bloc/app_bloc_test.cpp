/*
 * Checks that AppBloc turns its sources (tutorials, notifier, exports and the battery service)
 * into states, in order, and that it holds them back until a listener is set. Each test calls
 * start() to build the service and the bloc, triggers the sources and then waits on the event loop
 * until enough states are in seen. Preferences go to a temporary directory and the clock is a
 * manual one, so the results do not depend on the machine's settings or date.
 */
#include "app/app_bloc/app_bloc.h"

#include "app/core/data/services/battery_change/battery_change_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_export_data_service.h"
#include "support/manual_timekeeper.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

using StatePtr = std::shared_ptr<const AppState>;

struct AppBlocTest : ::testing::Test
{
    // Declared first and so destroyed last, after the storage that keeps its file in it.
    QTemporaryDir dir;
    // The tests expect a battery record from 2024-01-01 with a frequency of 4 to be due already at
    // this time.
    std::shared_ptr<ManualTimekeeper> clock =
        std::make_shared<ManualTimekeeper>(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    SharedPreferencesStorage storage{dir.filePath(QStringLiteral("preferences.json"))};
    CronScheduler scheduler{clock};
    std::shared_ptr<ShowTutorialService> tutorials = std::make_shared<ShowTutorialService>();
    std::shared_ptr<AppNotifier> notifier = std::make_shared<AppNotifier>();
    std::shared_ptr<FakeExportDataService> exports = std::make_shared<FakeExportDataService>();
    std::shared_ptr<BatteryChangeService> battery;
    std::shared_ptr<AppBloc> bloc;
    std::vector<StatePtr> seen;

    void start(bool listen = true)
    {
        battery = std::make_shared<BatteryChangeService>(storage, scheduler, *clock);
        bloc = std::make_shared<AppBloc>(tutorials, notifier, exports, battery);
        // The service reads its record in the background; it must not
        // outlive the test while doing so.
        QSignalSpy ready(battery.get(), &BatteryChangeService::initialized);
        // isInitialized() is asked first because a signal sent before the spy existed would never
        // reach it. A failed ASSERT here leaves only start(), not the test that called it.
        ASSERT_TRUE(battery->isInitialized() || ready.wait(5000));
        if (listen)
            bloc->setListener([this](const StatePtr &state) { seen.push_back(state); });
    }
    // Call this before start() when the service should find the record as it initializes.
    void store(const BatteryChangeModel &model)
    {
        waitForTask(storage.set(BatteryChangeService::batteryChangeKey, model.toJson()));
    }
    bool waitForStates(size_t count)
    {
        // Runs the event loop for up to 5 seconds. More states than asked for also pass, so check
        // the size of seen where an extra one matters.
        return QTest::qWaitFor([&] { return seen.size() >= count; }, 5000);
    }
    template <typename S>
    const S *at(size_t index) const
    {
        // Gives null both for a missing index and for a state of another type, so one ASSERT_NE
        // checks the two together.
        return index < seen.size() ? dynamic_cast<const S *>(seen[index].get()) : nullptr;
    }
};

} // namespace

TEST_F(AppBlocTest, EachSourceBecomesItsState)
{
    start();
    tutorials->publish({TutorialContent::singleText({QStringLiteral("a.png")}, QStringLiteral("t"), QStringLiteral("T"))});
    (void)notifier->send(Event{EventType::quickTestSuccess, std::nullopt});
    ASSERT_TRUE(waitForStates(2)); // the in-app channel delivers from the event loop
    notifier->addError(std::make_exception_ptr(std::runtime_error("falhou")));
    // Waiting after each step fixes the order in seen, on which the indices below rely.
    ASSERT_TRUE(waitForStates(3));
    exports->exporting(ExportingTable::statusHistory);
    exports->fail(std::make_shared<FileInUseError>());
    // Emits the service's signal directly, so neither the scheduler nor the clock takes part.
    emit battery->changeDue(BatteryChangeModel{QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 12});
    ASSERT_TRUE(waitForStates(6));

    ASSERT_NE(at<ShowTutorialState>(0), nullptr);
    EXPECT_TRUE(at<ShowTutorialState>(0)->automatic);
    EXPECT_EQ(at<ShowTutorialState>(0)->pages.size(), 1);
    ASSERT_NE(at<EventOrFailureSuccessState>(1), nullptr);
    EXPECT_EQ(at<EventOrFailureSuccessState>(1)->event.type, EventType::quickTestSuccess);
    ASSERT_NE(at<EventOrFailureErrorState>(2), nullptr);
    ASSERT_NE(at<ExportStatusSuccessState>(3), nullptr);
    EXPECT_EQ(at<ExportStatusSuccessState>(3)->notification.status, ExportingStatus::exporting);
    ASSERT_NE(at<ExportStatusErrorState>(4), nullptr);
    EXPECT_NE(dynamic_cast<const FileInUseError *>(at<ExportStatusErrorState>(4)->exception.get()), nullptr);
    ASSERT_NE(at<ChangeBatteryState>(5), nullptr);
    EXPECT_TRUE(at<ChangeBatteryState>(5)->needsChange);
    EXPECT_EQ(at<ChangeBatteryState>(5)->model->changeFrequency, 12);
}

TEST_F(AppBlocTest, TwoEqualEventsGiveTwoStates)
{
    start();
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    ASSERT_TRUE(waitForStates(2));
    // Compares pointers, not contents: the second event must give a new state object even though
    // it equals the first.
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(AppBlocTest, AReminderDueAtStartUpWaitsForTheListener)
{
    store(BatteryChangeModel{QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 4});
    start(false);
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    // Lets the event loop run, so that the empty list shows states being held back and not merely
    // still on their way.
    QTest::qWait(50);
    EXPECT_TRUE(seen.empty());
    // The current state has already moved on to the grid failure although no listener has been
    // told.
    EXPECT_NE(dynamic_cast<const EventOrFailureSuccessState *>(bloc->state().get()), nullptr);

    bloc->setListener([this](const StatePtr &state) { seen.push_back(state); });
    // Setting the listener releases both waiting states, the reminder from start-up before the
    // later event.
    ASSERT_TRUE(waitForStates(2));
    ASSERT_NE(at<ChangeBatteryState>(0), nullptr); // in the order they came
    EXPECT_EQ(at<ChangeBatteryState>(0)->model->changeFrequency, 4);
    EXPECT_NE(at<EventOrFailureSuccessState>(1), nullptr);
}

TEST_F(AppBlocTest, TheDrawerEntryShowsTheStoredRecordAndSavingStoresIt)
{
    start();
    bloc->add<ShowBatteryChangeEvent>();
    ASSERT_TRUE(waitForStates(1));
    ASSERT_NE(at<ChangeBatteryState>(0), nullptr);
    // With nothing stored, the entry still yields a state, but without a record and without asking
    // for a change.
    EXPECT_FALSE(at<ChangeBatteryState>(0)->model.has_value());
    EXPECT_FALSE(at<ChangeBatteryState>(0)->needsChange);

    const BatteryChangeModel saved{QDateTime(QDate(2025, 5, 20), QTime(0, 0)), 18};
    bloc->add<SaveBatteryChangeDataEvent>(saved);
    // Saving is asynchronous, so the test waits for the service's copy before it reads the
    // storage.
    ASSERT_TRUE(QTest::qWaitFor([&] { return battery->current == saved; }, 5000));
    EXPECT_EQ(waitForTask(storage.get<QString>(BatteryChangeService::batteryChangeKey)), saved.toJson());

    bloc->add<ShowBatteryChangeEvent>();
    ASSERT_TRUE(waitForStates(2));
    EXPECT_EQ(at<ChangeBatteryState>(1)->model, saved);
}

TEST_F(AppBlocTest, NothingArrivesAfterClose)
{
    start();
    // Closed before the sources fire, so none of the five triggers below may reach the listener.
    bloc->close();
    (void)notifier->send(Event{EventType::gridFailure, std::nullopt});
    exports->exporting(ExportingTable::autonomyTests);
    tutorials->publish({});
    emit battery->changeDue(BatteryChangeModel{QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 12});
    bloc->add<ShowBatteryChangeEvent>();
    // Gives a late delivery 50 milliseconds to show up before the list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(seen.empty());
}
