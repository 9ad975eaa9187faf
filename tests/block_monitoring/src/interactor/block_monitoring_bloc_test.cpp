#include "block_monitoring/src/interactor/block_monitoring_bloc.h"

#include "support/fake_battery_charge_service.h"
#include "support/fake_connection_state_service.h"
#include "support/fake_status_service.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace BlockMonitoring;

namespace {

QString nameOf(const std::shared_ptr<const BlockMonitoringState> &state)
{
    if (dynamic_cast<const LoadingState *>(state.get()))
        return QStringLiteral("loading");
    if (dynamic_cast<const ConnectedState *>(state.get()))
        return QStringLiteral("connected");
    if (dynamic_cast<const DisconnectedState *>(state.get()))
        return QStringLiteral("disconnected");
    return QStringLiteral("?");
}

class BlockMonitoringBlocTest : public ::testing::Test
{
protected:
    void create()
    {
        bloc = std::make_shared<BlockMonitoringBloc>(connection, status, charge);
        states << nameOf(bloc->state());
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states << nameOf(bloc->state()); });
        QCoreApplication::processEvents();
    }

    const BlockMonitoringModel &model() const
    {
        const auto *connected = bloc->stateAs<ConnectedState>();
        EXPECT_NE(connected, nullptr) << nameOf(bloc->state()).toStdString();
        static const BlockMonitoringModel none{};
        return connected ? connected->model : none;
    }

    std::string trail() const { return states.join(',').toStdString(); }

    std::shared_ptr<FakeConnectionStateService> connection = std::make_shared<FakeConnectionStateService>();
    std::shared_ptr<FakeStatusService> status = std::make_shared<FakeStatusService>();
    std::shared_ptr<FakeBatteryChargeService> charge = std::make_shared<FakeBatteryChargeService>();
    std::shared_ptr<BlockMonitoringBloc> bloc;
    QStringList states;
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
    EXPECT_EQ(trail(), "loading");
}
