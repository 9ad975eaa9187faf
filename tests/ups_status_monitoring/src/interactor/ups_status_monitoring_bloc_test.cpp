/*
 * Checks which state the bloc gives for each mix of port state, reading, charge estimate and
 * reachability answer, with its services replaced by fakes. A test sets the fakes, calls create(),
 * then publishes readings or flips the connection; it reads the newest state from states.last()
 * and the whole sequence from trail(). A published reading is combined with the fake values set
 * before it, so the order of the lines inside a test matters.
 */
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"

#include "support/fake_internet_connection_service.h"
#include "support/reading_bloc_fixture.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UpsStatusMonitoringBlocTest
    : public ReadingBlocFixture<UpsStatusMonitoringBloc, LoadingState, ConnectedState, DisconnectedState>
{
protected:
    std::shared_ptr<UpsStatusMonitoringBloc> make() override
    {
        return std::make_shared<UpsStatusMonitoringBloc>(connection, status, charge, internet);
    }

    std::shared_ptr<FakeInternetConnectionService> internet = std::make_shared<FakeInternetConnectionService>();
};

} // namespace

TEST_F(UpsStatusMonitoringBlocTest, APortClosedAtTheStartShowsNoConnectionUntilItOpensAndAReadingIsComplete)
{
    create();
    EXPECT_EQ(trail(), "disconnected");

    connection->setConnected(true);
    EXPECT_EQ(states.last().toStdString(), "loading");

    internet->connected = true;
    status->publish(Reading::mains());
    EXPECT_EQ(states.last().toStdString(), "loading") << "no charge estimate yet";

    // Setting the estimate changes nothing by itself: it is picked up with the next published
    // reading. The incomplete reading before it accounts for the second loading in the trail.
    charge->estimate = 100;
    status->publish(Reading::mains());
    EXPECT_EQ(trail(), "disconnected,loading,loading,connected");
}

TEST_F(UpsStatusMonitoringBlocTest, APortOpenAtTheStartWaitsForReadingEstimateAndReachability)
{
    connection->setConnected(true);
    create();
    EXPECT_EQ(trail(), "loading");

    charge->estimate = 80;
    status->publish(Reading::mains());
    EXPECT_EQ(states.last().toStdString(), "loading") << "no reachability answer yet";
    // False is an answer too: it completes the state and shows as danger, while an unset value
    // keeps the bloc loading.
    internet->connected = false;
    status->publish(std::nullopt);
    EXPECT_EQ(states.last().toStdString(), "loading") << "no reading";
    status->publish(Reading::mains());
    EXPECT_EQ(states.last().toStdString(), "connected");
    EXPECT_EQ(model().internetConnected, (WithSeverity<bool>{false, Severity::danger}));

    // Every reading gives a new state.
    status->publish(Reading::mains(75));
    EXPECT_EQ(trail(), "loading,loading,loading,connected,connected");
    EXPECT_EQ(model().power, (WithSeverity<int>{75, Severity::alert}));
}

TEST_F(UpsStatusMonitoringBlocTest, TheBatterySlotIsTheEstimateGradedByThePowerSource)
{
    connection->setConnected(true);
    internet->connected = true;
    create();
    struct Case
    {
        const char *name;
        StatusModel reading;
        double estimate;
        WithSeverity<int> battery;
    };
    // Grades follow the estimate before rounding, though the model holds it rounded: 49.6 becomes
    // 50 but is an alert, and 15.2 becomes 15 but is not yet danger.
    const Case cases[] = {
        {"on mains a low estimate is normal", Reading::mains(), 10.4, {10, Severity::none}},
        {"on battery from 50 % normal", Reading::battery(), 50, {50, Severity::none}},
        {"on battery below 50 % alert", Reading::battery(), 49.6, {50, Severity::alert}},
        {"on battery above 15 % alert", Reading::battery(), 15.2, {15, Severity::alert}},
        {"on battery at 15 % danger", Reading::battery(), 15, {15, Severity::danger}},
        {"a test on mains counts as battery", Reading::withBits(Reading::mains(), StatusModel::TestBit), 30,
         {30, Severity::alert}},
    };
    for (const Case &c : cases) {
        charge->estimate = c.estimate;
        status->publish(c.reading);
        EXPECT_EQ(model().battery, c.battery) << c.name;
    }
}

TEST_F(UpsStatusMonitoringBlocTest, TheConnectionStreamSwitchesBetweenNoConnectionAndLoading)
{
    connection->setConnected(true);
    internet->connected = true;
    charge->estimate = 100;
    create();
    status->publish(Reading::mains());
    connection->setConnected(false);
    EXPECT_EQ(states.last().toStdString(), "disconnected");
    // Reopening the port does not bring the old values back; the bloc waits in loading for a fresh
    // reading.
    connection->setConnected(true);
    EXPECT_EQ(states.last().toStdString(), "loading");
    status->publish(Reading::mains());
    EXPECT_EQ(trail(), "loading,connected,disconnected,loading,connected");
}

TEST_F(UpsStatusMonitoringBlocTest, AReadingThatArrivesAfterTheDisconnectionKeepsTheNoConnectionView)
{
    connection->setConnected(true);
    internet->connected = true;
    charge->estimate = 100;
    create();
    status->publish(Reading::mains());
    connection->setConnected(false);
    // The empty and the complete reading each give one more disconnected state, so a reading still
    // under way when the port closes cannot bring the values back.
    status->publish(std::nullopt);
    status->publish(Reading::mains());
    EXPECT_EQ(trail(), "loading,connected,disconnected,disconnected,disconnected");
}

TEST_F(UpsStatusMonitoringBlocTest, AfterCloseNothingIsFollowed)
{
    connection->setConnected(true);
    internet->connected = true;
    charge->estimate = 100;
    create();
    bloc->close();
    // Both sources fire after close(), yet the trail still ends at the loading state from
    // create().
    status->publish(Reading::mains());
    connection->setConnected(false);
    EXPECT_EQ(trail(), "loading");
    EXPECT_TRUE(bloc->isClosed());
}
