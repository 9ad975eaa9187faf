#include "app/core/data/services/battery_charge/battery_charge_curves.h"
#include "app/core/data/services/battery_charge/battery_charge_estimator.h"
#include "support/manual_timekeeper.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QString>

#include <bit>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;
namespace curves = BatteryChargeCurves;

namespace {

StatusModel reading(double batteryVolts, bool onBattery = false, int load = 50, int status = 0)
{
    StatusModel s;
    s.inputVoltage = onBattery ? 0 : 220;
    s.outputVoltage = 220;
    s.power = load;
    s.frequency = 60;
    s.batteryVoltage = batteryVolts;
    s.temperature = 30;
    s.status = status | (onBattery ? StatusModel::GridFailureBit : 0);
    return s;
}

struct EstimatorFixture : ::testing::Test {
    ManualTimekeeper clock;
    std::vector<int> learnt;
    BatteryChargeEstimator estimator{clock, [this](int minutes) { learnt.push_back(minutes); }};

    void feed(const StatusModel &s, int times = 1, double nominal = 12)
    {
        for (int i = 0; i < times; ++i)
            estimator.handle(s, nominal);
    }
};

} // namespace

TEST(BatteryChargeCurves, ReferenceValues)
{
    const std::vector<std::pair<double, double>> recharge = {
        {12.6, 1.75}, {13.0, 17.50}, {13.5, 40.77}, {14.2, 71.95}, {14.4, 80.57}, {12.5, 1}};
    for (const auto &[volts, expected] : recharge)
        EXPECT_DOUBLE_EQ(curves::rounded(curves::recharge(volts), 2), expected) << volts;

    const std::vector<std::pair<double, double>> discharge = {
        {10.2, 0},     {10.5, 3.82},  {11.0, 10.15}, {11.1, 11.98}, {11.5, 35.22},
        {12.0, 68.72}, {12.5, 93.72}, {12.8, 99.87}, {13.0, 99.51}, {13.01, 100}};
    for (const auto &[volts, expected] : discharge)
        EXPECT_DOUBLE_EQ(curves::rounded(curves::discharge(volts), 2), expected) << volts;
}

// Rounding gives the nearest value with those decimals, halves away from
// zero, and that value is what its own text reads back as: the estimate is
// shown and stored as it was worked.
TEST(BatteryChargeCurves, RoundedIsTheNearestDecimalAsItsTextReadsBack)
{
    const struct
    {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.13},   // an exact tie, away from zero
        {0.375, 2, 0.38},
        {99.996, 2, 100.0},
        {0.38157, 4, 0.3816},
        {2.6532419648, 9, 2.653241965},
        {71.9467, 2, 71.95},
    };
    for (const auto &c : cases)
        EXPECT_EQ(curves::rounded(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;

    // Voltages, charges, logarithms and rates as the estimator meets them.
    QRandomGenerator random(20261217);
    for (int i = 0; i < 20000; ++i) {
        const double drawn = random.bounded(200.0) - 50.0;
        for (const double x : {drawn, std::log(std::abs(drawn) + 1)}) {
            for (const int decimals : {0, 2, 4, 9}) {
                const double r = curves::rounded(x, decimals);
                ASSERT_EQ(QString::number(r, 'f', decimals).toDouble(), r) << x << " to " << decimals;
                ASSERT_LE(std::abs(r - x), 0.5 * std::pow(10.0, -decimals) + 1e-12) << x << " to " << decimals;
            }
        }
    }
}

TEST(BatteryChargeCurves, WindowSizeFollowsTheLoad)
{
    const std::vector<std::pair<int, int>> cases = {{0, 100}, {50, 50}, {80, 22}, {100, 10}, {101, 5}, {120, 5}, {-1, 5}};
    for (const auto &[load, size] : cases)
        EXPECT_EQ(curves::windowSize(load), size) << load;
}

TEST(BatteryChargeCurves, IncrementRateFromTheLearntPeak)
{
    EXPECT_DOUBLE_EQ(curves::incrementRate(60), 0.4676);
    for (int minutes : {0, -3})
        EXPECT_DOUBLE_EQ(curves::incrementRate(minutes), 0.3816) << minutes;
}

TEST_F(EstimatorFixture, NoValueBeforeTheFirstReading)
{
    EXPECT_FALSE(estimator.value());
}

TEST_F(EstimatorFixture, FirstReadingOnTheMainsInTheFloatBandIsFull)
{
    feed(reading(13.55));
    EXPECT_EQ(estimator.value(), 100);
    EXPECT_EQ(estimator.state(), ChargeState::recharging);
}

TEST_F(EstimatorFixture, FirstReadingOnBatteryCalibratesUntilTheWindowAgrees)
{
    feed(reading(12.0, true, 50));
    EXPECT_EQ(estimator.value(), 68.72);
    EXPECT_EQ(estimator.state(), ChargeState::calibrating);
    EXPECT_EQ(estimator.windowSize(), 50);

    // One reading far off the rest spoils the window: calibration starts over.
    feed(reading(12.0, true, 50), 49);
    feed(reading(13.0, true, 50));
    feed(reading(12.0, true, 50));
    EXPECT_EQ(estimator.state(), ChargeState::calibrating);
    EXPECT_EQ(estimator.sampleCount(), 0);

    feed(reading(12.0, true, 50), 51);
    EXPECT_EQ(estimator.state(), ChargeState::discharging);
}

TEST_F(EstimatorFixture, DischargingEstimateNeverRisesWithTheMean)
{
    feed(reading(12.2, true, 50));
    feed(reading(12.2, true, 50), 51);
    ASSERT_EQ(estimator.state(), ChargeState::discharging);
    EXPECT_EQ(estimator.value(), 80.49);

    feed(reading(12.25, true, 50), 60);
    EXPECT_EQ(estimator.value(), 80.49);
}

TEST_F(EstimatorFixture, PublishedValueHoldsAtTheChangeOfPowerSource)
{
    feed(reading(14.4));
    ASSERT_EQ(estimator.value(), 80.57);

    // On battery a higher voltage reads as a higher charge, but the estimate
    // may not rise above what it was when the mains failed.
    feed(reading(13.0, true, 50), 30);
    EXPECT_EQ(estimator.state(), ChargeState::calibrating);
    EXPECT_EQ(estimator.value(), 80.57);
}

TEST_F(EstimatorFixture, PeakVoltageStartsIncrementingAfterScaling)
{
    // 36 V battery: 42.6 / 3 is 14.200000000000001 in binary, 14.2 as shown.
    const std::vector<std::pair<double, double>> ratings = {{24, 28.4}, {36, 42.6}, {48, 56.8}};
    for (const auto &[nominal, volts] : ratings) {
        ManualTimekeeper clock;
        BatteryChargeEstimator e(clock, {});
        e.handle(reading(volts), nominal);
        e.handle(reading(volts), nominal);
        EXPECT_EQ(e.state(), ChargeState::incrementing) << nominal;
    }
}

TEST_F(EstimatorFixture, FloatBandAfterScalingStartsVerifying)
{
    ManualTimekeeper c;
    BatteryChargeEstimator e(c, {});
    e.handle(reading(26.0), 24);  // 13.0 V: 17.5 %
    e.handle(reading(40.65), 36); // 13.549999... V
    EXPECT_EQ(e.state(), ChargeState::verifying);
}

TEST_F(EstimatorFixture, IncrementingAddsTheLearntRateAndStopsAt99)
{
    feed(reading(14.4));                 // 80.57 %
    feed(reading(14.2));                 // incrementing
    ASSERT_EQ(estimator.state(), ChargeState::incrementing);
    clock.advance(60s);
    // The first reading's charge is the curve's value, unrounded.
    EXPECT_NEAR(*estimator.charge(), curves::recharge(14.4) + 0.3816, 1e-9);
    clock.advance(60s * 60);
    EXPECT_EQ(estimator.charge(), 99);
}

TEST_F(EstimatorFixture, IncrementTickNearTheTopGives99)
{
    // 98.9 + 0.3816 would overshoot: capped at 99.
    feed(reading(14.4));
    feed(reading(14.2));
    for (int i = 0; i < 60 && *estimator.charge() < 98.9 - 0.3816; ++i)
        clock.advance(60s);
    const double before = *estimator.charge();
    ASSERT_GT(before + 0.3816, 99);
    clock.advance(60s);
    EXPECT_EQ(estimator.charge(), 99);
}

TEST_F(EstimatorFixture, FloatAfterThePeakCompletesTheChargeAndLearnsItsMinutesOnTheSteadyClock)
{
    feed(reading(14.4));
    feed(reading(14.2));
    clock.advance(60s * 30);
    // A wall-clock change during the phase does not distort what is learnt.
    clock.shiftWallClock(-2h);
    feed(reading(13.55)); // verifying; the increment timer keeps running
    EXPECT_EQ(estimator.state(), ChargeState::verifying);
    clock.advance(60s);
    EXPECT_EQ(estimator.charge(), 100);
    EXPECT_EQ(learnt, std::vector<int>{31});
    EXPECT_EQ(estimator.value(), 100);
}

TEST_F(EstimatorFixture, VerificationStepsUpUntilTheChargerRisesAgain)
{
    feed(reading(13.0)); // 17.5 %
    feed(reading(13.55));
    ASSERT_EQ(estimator.state(), ChargeState::verifying);
    clock.advance(20s);
    EXPECT_NEAR(*estimator.charge(), curves::recharge(13.0) + 0.22184, 1e-9);

    // Back above the float band: recharging, with the reached charge as floor.
    estimator.handle(reading(13.7), 12);
    clock.advance(20s);
    EXPECT_EQ(estimator.state(), ChargeState::recharging);
    const double floor = *estimator.charge();
    feed(reading(13.0), 5);
    EXPECT_GE(*estimator.charge(), floor);
}

TEST_F(EstimatorFixture, LowBandShrinksTheWindowUnlessTheLoadIsFull)
{
    feed(reading(10.8, true, 50));
    feed(reading(10.8, true, 50), 51);
    ASSERT_EQ(estimator.state(), ChargeState::discharging);
    feed(reading(10.8, true, 50));
    EXPECT_EQ(estimator.windowSize(), 2);

    ManualTimekeeper c;
    BatteryChargeEstimator full(c, {});
    full.handle(reading(10.8, true, 100), 12);
    for (int i = 0; i < 12; ++i)
        full.handle(reading(10.8, true, 100), 12);
    ASSERT_EQ(full.state(), ChargeState::discharging);
    full.handle(reading(10.8, true, 100), 12);
    EXPECT_EQ(full.windowSize(), 10);
}

TEST_F(EstimatorFixture, UpsOffReadsAsEmpty)
{
    feed(reading(12.0, true, 0));
    feed(reading(12.0, true, 0), 101);
    ASSERT_EQ(estimator.state(), ChargeState::discharging);
    EXPECT_DOUBLE_EQ(*estimator.value(), 68.72); // the discharge curve at 12.0 V
    // The output off with no input: the curve is fed 10.2 V (0 %) whatever
    // the battery still shows. The first such reading walks the estimate one
    // point down towards the calibrated value, the next reaches 0, and it stays.
    StatusModel off = reading(12.0, true, 0);
    off.outputVoltage = 0;
    feed(off);
    EXPECT_DOUBLE_EQ(*estimator.value(), 67.72);
    feed(off);
    EXPECT_DOUBLE_EQ(*estimator.value(), 0.0);
    feed(off, 98);
    EXPECT_DOUBLE_EQ(*estimator.value(), 0.0);
    EXPECT_EQ(estimator.state(), ChargeState::discharging);
    // An output at 10 V still counts as off; above it, the voltage counts again.
    off.outputVoltage = 10;
    feed(off);
    EXPECT_DOUBLE_EQ(*estimator.value(), 0.0);
}
