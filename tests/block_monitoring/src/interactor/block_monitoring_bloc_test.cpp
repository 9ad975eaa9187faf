/*
 * Tests how the block diagram's bloc turns three inputs into states: whether the port is open, the
 * latest UPS reading and the battery charge estimate. The fixture records each state as a word,
 * and trail() joins the words, so a test compares the whole sequence and not just the end. A
 * closed port wins over any reading, and a connected state needs an open port, a reading and an
 * estimate together.
 */
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"

#include "support/reading_bloc_fixture.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace BlockMonitoring;

namespace {

class BlockMonitoringBlocTest
    : public ReadingBlocFixture<BlockMonitoringBloc, LoadingState, ConnectedState, DisconnectedState>
{
protected:
    std::shared_ptr<BlockMonitoringBloc> make() override
    {
        return std::make_shared<BlockMonitoringBloc>(connection, status, charge);
    }
};

} // namespace

TEST_F(BlockMonitoringBlocTest, APortClosedAtTheStartShowsNoConnectionUntilItOpensAndAnEstimateIsKnown)
{
    create();
    EXPECT_EQ(trail(), "disconnected");

    connection->setConnected(true);
    status->publish(Reading::mains());
    EXPECT_EQ(states.last().toStdString(), "loading") << "no charge estimate yet";

    charge->estimate = 100;
    status->publish(Reading::mains());
    status->publish(std::nullopt);
    // One word per step: the closed port, the port opening, a reading without an estimate, a
    // reading with one, and an empty reading. Setting the estimate adds no word of its own; it
    // counts from the next reading on.
    EXPECT_EQ(trail(), "disconnected,loading,loading,connected,loading");

    connection->setConnected(false);
    EXPECT_EQ(states.last().toStdString(), "disconnected");
}

TEST_F(BlockMonitoringBlocTest, TheBatterySlotTakesTheEstimateKnownWhenTheReadingArrives)
{
    connection->setConnected(true);
    create();
    EXPECT_EQ(trail(), "loading");

    struct Case
    {
        const char *name;
        StatusModel reading;
        double estimate;
        int shown;
        Severity grade;
    };
    // The same 15 % is graded danger on battery and in a battery test, but not at all on mains.
    // 49.6 is shown rounded to 50 and graded alert.
    const Case cases[] = {
        {"15 % on battery", Reading::battery(), 15, 15, Severity::danger},
        {"15 % on mains", Reading::mains(), 15, 15, Severity::none},
        {"49.6 % on battery", Reading::battery(), 49.6, 50, Severity::alert},
        {"15 % in a battery test", Reading::withBits(Reading::mains(), StatusModel::TestBit), 15, 15,
         Severity::danger},
    };
    for (const Case &c : cases) {
        charge->estimate = c.estimate;
        // The reading itself carries another charge: the estimate wins.
        status->publish(c.reading.copyWith(80.0));
        EXPECT_EQ(model().battery.value, c.shown) << c.name;
        EXPECT_EQ(model().battery.severity, c.grade) << c.name;
    }
}

TEST_F(BlockMonitoringBlocTest, AReadingThatArrivesAfterThePortWentKeepsTheNoConnectionView)
{
    connection->setConnected(true);
    charge->estimate = 100;
    create();
    status->publish(Reading::mains());
    ASSERT_EQ(states.last().toStdString(), "connected");
    connection->setConnected(false);
    status->publish(Reading::mains());
    EXPECT_EQ(states.last().toStdString(), "disconnected");
}

TEST_F(BlockMonitoringBlocTest, CloseEndsBothSubscriptionsAndLaterSignalsChangeNothing)
{
    connection->setConnected(true);
    charge->estimate = 100;
    create();
    EXPECT_TRUE(bloc->isSubscribed());
    bloc->close();
    EXPECT_FALSE(bloc->isSubscribed());
    EXPECT_TRUE(bloc->isClosed());
    status->publish(Reading::mains());
    connection->setConnected(false);
    // Only the state from creation is there: neither the reading nor the closed port after close()
    // added one.
    EXPECT_EQ(trail(), "loading");
}
