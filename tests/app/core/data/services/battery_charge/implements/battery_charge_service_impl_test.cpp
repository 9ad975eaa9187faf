/*
 * Checks the charge service around its estimator: fetching the battery's rated voltage, feeding it
 * status readings and keeping the learnt peak duration in the preferences. start builds the
 * service and waits for its first rating request; readings then plays one status per simulated
 * second. Estimates appear only after a positive rating has arrived, so the tests script
 * specs.answer before calling start.
 */
#include "app/core/data/services/battery_charge/implements/battery_charge_service_impl.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/ups_serial/get_specs_service.h"
#include "support/fake_status_service.h"
#include "support/manual_timekeeper.h"
#include "support/status_readings.h"
#include "support/wait_for_task.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A rating service whose answers the test scripts; each request waits for
// release() so that overlapping readings can be seen.
class ScriptedSpecs : public GetSpecsService
{
public:
    QCoro::Task<std::optional<SpecsModel>> call() override
    {
        // Answers with whatever the test has set at this moment, so a changed answer takes effect
        // at the next request.
        ++requests;
        co_return answer;
    }

    std::optional<SpecsModel> answer;
    int requests = 0;
};

struct ChargeServiceTest : ::testing::Test {
    QTemporaryDir dir;
    ManualTimekeeper clock;
    FakeStatusService status;
    ScriptedSpecs specs;
    SharedPreferencesStorage storage{dir.filePath(QStringLiteral("prefs.json"))};
    // Declared last so that it is destroyed before the clock, status, specs and storage it was
    // given.
    std::unique_ptr<BatteryChargeServiceImpl> service;

    void start()
    {
        service = std::make_unique<BatteryChargeServiceImpl>(storage, status, specs, clock, 30s);
        EXPECT_TRUE(QTest::qWaitFor([this] { return specs.requests > 0; }, 5000)) << "the service never asked for the specs";
    }

    void readings(int count, const StatusModel &reading)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(1s);
            status.publish(reading);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

TEST_F(ChargeServiceTest, EstimatesOnceTheRatingIsKnown)
{
    specs.answer = SpecsModel{24.0};
    start();
    StatusModel mains = Reading::mains();
    mains.batteryVoltage = 27.1; // 13.55 V on a 12 V scale
    readings(1, mains);
    EXPECT_EQ(service->value(), 100);
    EXPECT_EQ(service->nominalVoltage(), 24.0);
}

TEST_F(ChargeServiceTest, MissingRatingIsAskedAgainWithABackOff)
{
    // No specs, zero volts and negative volts are handled alike.
    const std::vector<std::optional<SpecsModel>> unusable = {std::nullopt, SpecsModel{0}, SpecsModel{-12}};
    for (const auto &answer : unusable) {
        specs.answer = answer;
        specs.requests = 0;
        service.reset();
        start();
        // The failure at start-up is retried by the first reading; later
        // failures wait out the back-off.
        readings(1, Reading::mains());
        EXPECT_EQ(specs.requests, 2);
        // The retry at 1 s failed, so the next may come at 31 s: these readings reach 29 s, the
        // two below reach 31 s.
        readings(28, Reading::mains());
        EXPECT_FALSE(service->value());
        EXPECT_EQ(specs.requests, 2);
        readings(2, Reading::mains());
        EXPECT_EQ(specs.requests, 3);

        specs.answer = SpecsModel{12};
        readings(30, Reading::mains());
        EXPECT_EQ(specs.requests, 4);
        EXPECT_TRUE(service->value());
        readings(60, Reading::mains());
        EXPECT_EQ(specs.requests, 4);
    }
}

TEST_F(ChargeServiceTest, LearntPeakDurationSetsTheIncrementRate)
{
    // The store is kept between cases, so the one without a stored value has to come first. A
    // stored 0 gives the same default rate as none.
    const std::vector<std::pair<std::optional<int>, double>> cases = {{std::nullopt, 0.3816}, {0, 0.3816}, {60, 0.4676}};
    for (const auto &[stored, rate] : cases) {
        if (stored)
            waitForTask(storage.set(BatteryChargeServiceImpl::peakDurationKey, *stored));
        specs.answer = SpecsModel{12};
        service.reset();
        start();
        EXPECT_DOUBLE_EQ(service->estimator().incrementRate(), rate);
    }
}

TEST_F(ChargeServiceTest, CompletedPeakIsStored)
{
    specs.answer = SpecsModel{12};
    start();
    StatusModel s = Reading::mains();
    s.batteryVoltage = 14.4;
    readings(1, s);
    s.batteryVoltage = 14.2;
    readings(1, s);
    readings(20 * 60, s);
    s.batteryVoltage = 13.55;
    // Incrementing starts at 2 s. The 1200 readings add 20 minutes, and the next minute tick, 60 s
    // later, finds the float voltage and completes the charge, so 21 minutes are stored.
    readings(61, s);
    EXPECT_EQ(service->value(), 100);
    EXPECT_EQ(waitForTask(storage.get<int>(BatteryChargeServiceImpl::peakDurationKey)), 21);
}

TEST_F(ChargeServiceTest, LastValueIsTheEstimateBeforeTheLatestReading)
{
    specs.answer = SpecsModel{12};
    start();
    StatusModel s = Reading::mains();
    s.batteryVoltage = 13.0;
    readings(1, s);
    // The first reading has no estimate before it; after the second, lastValue is the 17.5 % that
    // the first gave for 13.0 V.
    EXPECT_FALSE(service->lastValue());
    readings(1, s);
    EXPECT_EQ(service->lastValue(), 17.5);
}
