/*
 * Publishes made-up readings to the observer and checks which records and notifications come out.
 * The collaborators are fakes and recorders that answer within `publish`, so each check follows
 * its reading directly, without waiting. The tests share one rule: an event is raised when its
 * condition appears and stays quiet while the condition lasts, until a reading clears it.
 */
#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_status_service.h"
#include "support/recording_outcome_notifier.h"
#include "support/recording_saving_handler.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

namespace {

using Row = RecordingSavingHandler::Row;
// First field of the rows expected from a published reading.
const QString live = QStringLiteral("Atualização em tempo real");

struct EventsObserverTest : ::testing::Test {
    FakeStatusService status;
    RecordingSavingHandler records;
    FakeBatteryChargeService charge;
    RecordingOutcomeNotifier notifier;
    EventsAndFailuresObserverService observer{records, status, charge, notifier};

    // Set after the observer is built, which is early enough as no reading has been published yet.
    EventsObserverTest() { charge.estimate = 80; }
};

} // namespace

TEST_F(EventsObserverTest, DangerIsRaisedOnceUntilBackToNormal)
{
    // Both counts are running totals after the step, not what the step adds: the second 95 still
    // expects 1, and only the 95 after the 60 makes it 2.
    struct Step {
        int load;
        int records;
        int notifications;
    };
    // 95 % is danger, 80 % alert (keeps it raised), 60 % normal (clears silently).
    const std::vector<Step> steps = {{95, 1, 1}, {95, 1, 1}, {95, 1, 1}, {80, 1, 1}, {60, 1, 1}, {95, 2, 2}};
    for (const Step &step : steps) {
        status.publish(Reading::mains(step.load));
        EXPECT_EQ(records.rows.size(), step.records) << step.load;
        EXPECT_EQ(notifier.events.size(), step.notifications) << step.load;
    }
    // The record spells the value out with its unit, while the notification carries the bare
    // number.
    EXPECT_EQ(records.rows.first(), (Row{live, QStringLiteral("Potência de saída (95%)"), true}));
    EXPECT_EQ(notifier.events.first(), (Event{EventType::power, QStringLiteral("95")}));
}

TEST_F(EventsObserverTest, MainsFailureAndReturn)
{
    // The second, equal reading must add nothing, so the list below still has three types.
    status.publish(Reading::battery());
    status.publish(Reading::battery());
    // Without input the frequency reads 0: out of range on a mains failure.
    EXPECT_EQ(notifier.types(),
              (QList<EventType>{EventType::inputVoltage, EventType::frequency, EventType::gridFailure}));
    EXPECT_EQ(notifier.events[2].value, QStringLiteral("true"));
    EXPECT_EQ(records.rows[2], (Row{live, QStringLiteral("Falha na rede elétrica"), true}));

    status.publish(Reading::mains());
    EXPECT_EQ(notifier.events.last(), (Event{EventType::gridReestablished, std::nullopt}));
    EXPECT_EQ(records.rows.last(), (Row{live, QStringLiteral("Rede elétrica reestabelecida"), false}));
    // Three records from the failure and one from the return; voltage and frequency go back to
    // normal without a record.
    EXPECT_EQ(records.rows.size(), 4);

    // Flapping mains are recorded every time.
    status.publish(Reading::battery());
    status.publish(Reading::mains());
    // The second round adds the same four again: 4 + 4 = 8, so the return has cleared everything
    // the failure raised.
    EXPECT_EQ(records.rows.size(), 8);
}

TEST_F(EventsObserverTest, LowAndEmptyBatteryNeedTheEstimate)
{
    // Low enough for both battery events at once.
    charge.estimate = 4;
    status.publish(Reading::battery());
    EXPECT_TRUE(notifier.types().contains(EventType::lowBattery));
    EXPECT_TRUE(notifier.types().contains(EventType::outOfBattery));
    // Looked up by type, so the test does not depend on where the battery events stand among the
    // others.
    const qsizetype low = notifier.types().indexOf(EventType::lowBattery);
    EXPECT_EQ(notifier.events[low].value, QStringLiteral("4"));
    EXPECT_TRUE(records.rows.contains(Row{live, QStringLiteral("Bateria (4%)"), true}));
}

TEST_F(EventsObserverTest, WithoutAnEstimateTheOtherEntriesAreStillRaised)
{
    // With no estimate the two battery events are left out, while load, mains and the failure bit
    // are still judged.
    charge.estimate.reset();
    status.publish(Reading::withBits(Reading::battery(95), StatusModel::FailureBit));
    EXPECT_EQ(notifier.types(), (QList<EventType>{EventType::inputVoltage, EventType::power, EventType::frequency,
                                                  EventType::gridFailure, EventType::criticalFailure}));
}

TEST_F(EventsObserverTest, AFailedInsertCostsNeitherTheNotificationNorTheOtherEntries)
{
    // Set before the first reading, so every insert of this test fails.
    records.failing = true;
    status.publish(Reading::battery(95));
    EXPECT_EQ(notifier.types(), (QList<EventType>{EventType::inputVoltage, EventType::power, EventType::frequency,
                                                  EventType::gridFailure}));
    // Not raised again on the next reading.
    status.publish(Reading::battery(95));
    // An event counts as raised even though its record failed; otherwise the second reading would
    // bring the total to 8.
    EXPECT_EQ(notifier.events.size(), 4);
}

TEST_F(EventsObserverTest, DisposeStopsListening)
{
    observer.dispose();
    status.publish(Reading::battery());
    EXPECT_TRUE(notifier.events.isEmpty());
}
