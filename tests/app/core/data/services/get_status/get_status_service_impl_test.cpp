#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/errors/ups_response_not_recognized_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_cron_clock.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

const char *const SampleReply = "(215.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000101";

// A UPS link that answers each status request with the next scripted outcome.
class ScriptedUps final : public UpsSerialService
{
public:
    // refusedAndDropped: the refusal that drops the link (the seventh).
    enum class Outcome { reading, notConnected, notRecognized, refusedAndDropped, otherError };
    std::deque<Outcome> script;
    int requests = 0;
    bool connected = true;

    QCoro::Task<StatusModel> getStatus() override
    {
        ++requests;
        const Outcome next = script.empty() ? Outcome::reading : script.front();
        if (!script.empty())
            script.pop_front();
        switch (next) {
        case Outcome::notConnected:
            throw UPSNotConnectedError();
        case Outcome::notRecognized:
            throw UPSResponseNotRecognizedError();
        case Outcome::refusedAndDropped:
            connected = false;
            throw UPSResponseNotRecognizedError();
        case Outcome::otherError:
            throw std::runtime_error("Failed to read port");
        case Outcome::reading:
            connected = true;
            break;
        }
        co_return StatusModel::parse(QString::fromLatin1(SampleReply));
    }
    // Answers at once, without waiting for `due`: what a link that fails
    // before its time does.
    void requestStatusAt(std::chrono::steady_clock::time_point, std::function<void(::Outcome<StatusModel>)> done) override
    {
        UpsSerialService::requestStatusAt(std::chrono::steady_clock::now(), std::move(done));
    }
    QCoro::Task<std::optional<SpecsModel>> getSpecs() override { co_return std::nullopt; }
    void runQuickTest() override {}
    void runTest(int) override {}
    void runLowBatteryTest() override {}
    void shutdown(double) override {}
    void restart(double, double) override {}
    void cancelTest() override {}
    void cancelShutdown() override {}
    void toggleBeep() override {}
    QCoro::Task<void> connectToUps() override { co_return; }
    bool isConnected() const override { return connected; }
};

class GetStatusServiceTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
    CronScheduler scheduler{clock};
    ScriptedUps ups;
};

TEST(GetStatusServiceImplTest, TheNextSecondToPoll)
{
    struct Case
    {
        const char *name;
        qint64 due, now, next;
    };
    const Case cases[] = {
        {"a reply within its second", 5000, 5040, 6000},
        {"a poll that waited out its second", 5000, 5000, 6000},
        {"a poll slower than a second: one more at once", 5000, 6300, 6000},
        {"far behind: still one more, then the grid", 5000, 9700, 9000},
        {"the wall clock set back an hour", 3'605'000, 5040, 6000},
        {"set back a quarter second: a longer gap, no second twice", 5000, 4790, 6000},
        {"before the epoch", -2000, -1960, -1000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetStatusServiceImpl::nextDue(c.due, c.now), c.next) << c.name;
}

TEST_F(GetStatusServiceTest, EachOutcomeOfAPoll)
{
    using O = ScriptedUps::Outcome;
    const StatusModel sample = StatusModel::parse(QString::fromLatin1(SampleReply));
    const struct {
        const char *name;
        std::vector<O> polls;
        // What the listener receives: true = the sample reading, false = none.
        std::vector<bool> published;
        bool lastStatusPresent;
    } cases[] = {
        {"two equal readings publish twice", {O::reading, O::reading}, {true, true}, true},
        {"not connected clears and stays quiet", {O::reading, O::notConnected}, {true}, false},
        {"a refused reply publishes nothing, the link holding", {O::reading, O::notRecognized}, {true}, true},
        {"the refusal that drops the link clears the reading", {O::reading, O::notRecognized, O::refusedAndDropped},
         {true}, false},
        {"refused after a disconnection publishes nothing", {O::notConnected, O::notRecognized}, {}, false},
        {"a recognised reply after the drop publishes again", {O::reading, O::refusedAndDropped, O::reading},
         {true, true}, true},
        {"any other error changes nothing", {O::reading, O::otherError}, {true}, true},
        {"polling goes on after an error", {O::otherError, O::reading}, {true}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUps scripted;
        scripted.script.assign(c.polls.begin(), c.polls.end());
        auto caseClock = std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
        CronScheduler caseScheduler(caseClock);
        GetStatusServiceImpl service(&scripted, &caseScheduler);
        std::vector<bool> published;
        QObject::connect(&service, &GetStatusService::statusReceived,
                         [&](const std::optional<StatusModel> &status) {
                             if (status) {
                                 EXPECT_EQ(*status, sample);
                             }
                             published.push_back(status.has_value());
                         });
        caseClock->advance(std::chrono::seconds(c.polls.size()));
        EXPECT_EQ(scripted.requests, int(c.polls.size()));
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(service.lastStatus().has_value(), c.lastStatusPresent);
    }
}

TEST(GetStatusServiceOnTheMachineClockTest, APollThatFailsAtOnceStillWaitsForTheNextSecond)
{
    using Outcome = ScriptedUps::Outcome;
    struct Case
    {
        const char *name;
        Outcome outcome;
        bool connected;
    };
    const Case cases[] = {
        {"a failed exchange on a held port", Outcome::otherError, true},
        {"no port held", Outcome::notConnected, false},
    };
    for (const Case &c : cases) {
        ScriptedUps scripted;
        scripted.connected = c.connected;
        scripted.script.assign(100, c.outcome);
        CronScheduler machineClock;
        QElapsedTimer waited;
        waited.start();
        GetStatusServiceImpl service(&scripted, &machineClock);
        QTest::qWait(2300);
        // One request per whole second that began meanwhile (and, for the
        // link that answers ahead of its time, the first at once), never a
        // loop.
        const int seconds = int(waited.elapsed() / 1000);
        EXPECT_GE(scripted.requests, 1) << c.name;
        EXPECT_LE(scripted.requests, seconds + 2) << c.name << " in " << waited.elapsed() << " ms";
        EXPECT_FALSE(service.lastStatus()) << c.name;
    }
}

TEST_F(GetStatusServiceTest, ListenersReceiveInSubscriptionOrderAfterLastStatusIsSet)
{
    GetStatusServiceImpl service(&ups, &scheduler);
    QStringList calls;
    QObject::connect(&service, &GetStatusService::statusReceived, [&](const std::optional<StatusModel> &status) {
        EXPECT_EQ(service.lastStatus(), status);
        calls << "first";
    });
    QObject::connect(&service, &GetStatusService::statusReceived, [&] { calls << "second"; });
    clock->advance(2s);
    EXPECT_EQ(calls, QStringList({"first", "second", "first", "second"}));
}

TEST_F(GetStatusServiceTest, CloseCancelsThePollAndEndsTheStream)
{
    GetStatusServiceImpl service(&ups, &scheduler);
    int received = 0;
    QObject::connect(&service, &GetStatusService::statusReceived, [&] { ++received; });
    clock->advance(2s);
    service.close();
    clock->advance(5s);
    EXPECT_EQ(received, 2);
    EXPECT_EQ(ups.requests, 2);
    EXPECT_EQ(scheduler.jobCount(), 0);
}

} // namespace
