#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_cron_clock.h"
#include "support/simulator_process.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds or `timeout` passes.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = 30s)
{
    const QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Keeps the event loop running for `span`.
void pump(std::chrono::milliseconds span)
{
    waitUntil([] { return false; }, span);
}

// Against the simulator on a pseudo-terminal, through the real serial link.
class GetStatusSimulatorTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        ups = std::make_unique<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        ASSERT_TRUE(waitUntil([&] { return ups->isConnected(); })) << "the simulator was not found";
    }
    void TearDown() override
    {
        ups.reset();
        UpsSimulatorFixture::TearDown();
    }

    int statusRequests() const { return int(simulator.receivedCommands().count(QStringLiteral("Q1"))); }

    std::unique_ptr<UpsSerialServiceImpl> ups;
};

TEST_F(GetStatusSimulatorTest, AListenerReceivesOneReadingPerSecond)
{
    CronScheduler scheduler;
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    QList<std::optional<StatusModel>> readings;
    QElapsedTimer sinceFirst;
    QObject::connect(&service, &GetStatusService::statusReceived, [&](const std::optional<StatusModel> &status) {
        if (readings.isEmpty())
            sinceFirst.start();
        readings << status;
    });
    ASSERT_TRUE(waitUntil([&] { return readings.size() >= 4; }));
    // Three further readings need at least three whole seconds, less timer slack.
    EXPECT_GE(sinceFirst.elapsed(), 2500);
    for (const auto &reading : readings) {
        ASSERT_TRUE(reading);
        EXPECT_GT(reading->inputVoltage, 0);
        EXPECT_FALSE(reading->battery);
    }
    EXPECT_EQ(service.lastStatus(), readings.last());
    // One status request per published reading (one may still be in flight).
    EXPECT_LE(statusRequests(), readings.size() + 1);
}

TEST_F(GetStatusSimulatorTest, ASlowReplyIsFollowedByExactlyOneCatchUpPoll)
{
    auto clock = std::make_shared<FakeCronClock>(QDateTime::currentDateTime());
    CronScheduler scheduler(clock);
    ASSERT_TRUE(simulator.set(QStringLiteral("delay 300")));
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    int readings = 0;
    QObject::connect(&service, &GetStatusService::statusReceived, [&] { ++readings; });

    clock->advance(1s);      // the first poll starts
    clock->advance(2500ms);  // the poll takes 2.5 s of the scheduler's time: two more ticks
    ASSERT_TRUE(waitUntil([&] { return readings >= 2; }));
    pump(1500ms);            // nothing else is due: no third poll starts
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(statusRequests(), 2);
}

TEST_F(GetStatusSimulatorTest, UnpluggingClearsTheLastReadingAndQuietsTheStream)
{
    CronScheduler scheduler;
    GetStatusServiceImpl service(ups.get(), &scheduler);
    int readings = 0;
    QObject::connect(&service, &GetStatusService::statusReceived, [&] { ++readings; });
    ASSERT_TRUE(waitUntil([&] { return service.lastStatus().has_value(); }));

    ASSERT_TRUE(simulator.unplug());
    ASSERT_TRUE(waitUntil([&] { return !service.lastStatus().has_value(); }, 60s));
    const int afterDrop = readings;
    pump(2500ms);
    EXPECT_EQ(readings, afterDrop);
    EXPECT_FALSE(service.lastStatus());

    ASSERT_TRUE(simulator.replug());
    EXPECT_TRUE(waitUntil([&] { return service.lastStatus().has_value(); }, 60s));
}

struct StaleReplyCase
{
    const char *name;
    QStringList controls; // sent before the odd poll; "%normal" is the current status line
    QStringList after;    // sent after it
};

TEST_F(GetStatusSimulatorTest, NoPartOfAnOddReplyBecomesTheNextReading)
{
    const QString onBattery = QStringLiteral("(000.0 000.0 220.0 023 00.0 12.1 25.0 10000000");
    const StaleReplyCase cases[] = {
        {"twoLinesInOneReply", {QStringLiteral("next %normal\\r") + onBattery}, {}},
        {"strayCarriageReturn", {QStringLiteral("next %normal\\r")}, {}},
        {"strayCarriageReturnInside", {QStringLiteral("next (215.0 215.0\\r220.0 023 60.0 13.6 25.0 00000000")}, {}},
        {"replyAfterItsTimeOut", {QStringLiteral("delay 900"), QStringLiteral("next ") + onBattery},
         {QStringLiteral("delay 0")}},
    };
    for (const StaleReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeCronClock>(QDateTime::currentDateTime());
        CronScheduler scheduler(clock);
        GetStatusServiceImpl service(ups.get(), &scheduler);
        QList<std::optional<StatusModel>> readings;
        QObject::connect(&service, &GetStatusService::statusReceived,
                         [&](const std::optional<StatusModel> &status) { readings << status; });
        const auto poll = [&] {
            const qsizetype before = readings.size();
            clock->advance(1s);
            return waitUntil([&] { return readings.size() > before; });
        };

        ASSERT_TRUE(simulator.set(QStringLiteral("set temperature 25.0")));
        ASSERT_TRUE(poll());
        const QString normal = simulator.statusLine();
        for (const QString &line : c.controls)
            ASSERT_TRUE(simulator.set(QString(line).replace(QStringLiteral("%normal"), normal)));
        // The odd reply may be refused, and a refused reply publishes nothing.
        const int asked = statusRequests();
        clock->advance(1s);
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), asked + 1));
        for (const QString &line : c.after)
            ASSERT_TRUE(simulator.set(line));
        pump(1000ms); // a late reply has come by now

        // Each later reading is the reply to its own "Q1": no lag, no stale line.
        for (const int degrees : {31, 32, 33}) {
            ASSERT_TRUE(simulator.set(QStringLiteral("set temperature %1.0").arg(degrees)));
            ASSERT_TRUE(poll());
            ASSERT_TRUE(readings.last());
            EXPECT_EQ(readings.last()->temperature, degrees);
        }
        for (const auto &reading : readings)
            if (reading)
                EXPECT_FALSE(reading->gridFailure()) << "a false mains failure";
        EXPECT_TRUE(ups->isConnected());
    }
}

} // namespace
