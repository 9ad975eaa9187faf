#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/errors/ups_response_not_recognized_error.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/timing/sleep_until.h"
#include "support/fake_cron_clock.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

const char *const SampleReply = "(215.0 @@@.@ 220.0 023 60.0 13.6 25.0 00000101";

// A UPS link that answers each status request with the next scripted
// outcome. A slow reply comes `slowReply` later by the clock.
class ScriptedUps final : public UpsSerialService
{
public:
    // refusedAndDropped: the refusal that drops the link (the seventh).
    enum class Outcome { reading, slow, notConnected, notRecognized, refusedAndDropped, otherError };
    std::deque<Outcome> script;
    int requests = 0;
    // Readings asked for with their second, as the poll asks for them.
    int timedRequests = 0;
    // Wall-clock times (ms since the epoch) of the requests.
    std::vector<qint64> askedAt;
    bool connected = true;
    // Answers without waiting for the second, as a link that fails before
    // its time does.
    bool answersAtOnce = false;
    const CronClock *clock = nullptr;
    std::chrono::milliseconds slowReply{2500};

    QCoro::Task<StatusModel> getStatus() override
    {
        ++requests;
        if (clock)
            askedAt.push_back(clock->epochMs());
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
        case Outcome::slow:
            co_await sleepUntilLater(clock->deadlineAt(clock->epochMs() + slowReply.count()));
            [[fallthrough]];
        case Outcome::reading:
            connected = true;
            break;
        }
        co_return *StatusModel::parse(QString::fromLatin1(SampleReply));
    }
    void requestStatusAt(WallDeadline due, std::function<void(::Outcome<StatusModel>)> done) override
    {
        ++timedRequests;
        UpsSerialService::requestStatusAt(answersAtOnce ? WallDeadline(std::chrono::steady_clock::now()) : due,
                                          std::move(done));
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

// Runs what the event loop has ready: on a clock driven by hand nothing else
// is waiting.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A poll service on a clock driven by hand, a quarter second past midnight.
struct HandDrivenPoll
{
    // The first reading is asked for once the event loop has run.
    explicit HandDrivenPoll(ScriptedUps &ups) : ups(ups)
    {
        ups.clock = clock.get();
        settle();
    }

    // Lets time pass a step at a time, the event loop running after each.
    void pass(std::chrono::milliseconds span, std::chrono::milliseconds step = std::chrono::seconds(1))
    {
        for (; span.count() > 0; span -= step) {
            clock->advance(std::min(step, span));
            settle();
        }
    }

    ScriptedUps &ups;
    std::shared_ptr<FakeCronClock> clock =
        std::make_shared<FakeCronClock>(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250)));
    CronScheduler scheduler{clock};
    GetStatusServiceImpl service{&ups, &scheduler};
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

TEST(GetStatusServiceTest, EachOutcomeOfAPoll)
{
    using O = ScriptedUps::Outcome;
    const StatusModel sample = *StatusModel::parse(QString::fromLatin1(SampleReply));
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
        HandDrivenPoll poll(scripted);
        std::vector<bool> published;
        QObject::connect(&poll.service, &GetStatusService::statusReceived,
                         [&](const std::optional<StatusModel> &status) {
                             if (status) {
                                 EXPECT_EQ(*status, sample);
                             }
                             published.push_back(status.has_value());
                         });
        poll.pass(std::chrono::seconds(c.polls.size()));
        EXPECT_EQ(scripted.requests, int(c.polls.size()));
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(poll.service.lastStatus().has_value(), c.lastStatusPresent);
    }
}

TEST(GetStatusServiceTest, APollOnEachWholeSecondAndAfterASlowOneExactlyOneMoreAtOnce)
{
    using O = ScriptedUps::Outcome;
    ScriptedUps ups;
    ups.script = {O::slow};
    HandDrivenPoll poll(ups);
    int published = 0;
    QObject::connect(&poll.service, &GetStatusService::statusReceived, [&] { ++published; });
    const qint64 midnight = poll.clock->epochMs() - 250;

    // The first poll, on the first whole second, takes 2.5 s.
    poll.pass(750ms);
    ASSERT_EQ(ups.requests, 1);
    poll.pass(2499ms, 250ms);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(ups.requests, 1) << "a second that came during the poll started another";
    // Its reply: the seconds missed meanwhile make one poll, at once.
    poll.pass(1ms);
    EXPECT_EQ(published, 2);
    EXPECT_EQ(ups.requests, 2);
    // Then back on the whole seconds.
    poll.pass(499ms);
    EXPECT_EQ(ups.requests, 2);
    poll.pass(1ms);
    EXPECT_EQ(ups.requests, 3);
    EXPECT_EQ(ups.askedAt, (std::vector<qint64>{midnight + 1000, midnight + 3500, midnight + 4000}));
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
        scripted.answersAtOnce = true;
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

// Tests drive the poll by a clock of their own: it must run the chain the
// program runs on the machine's clock, every reading handed to the link with
// its second and no cron job beside it.
TEST(GetStatusServiceTest, BothClocksTakeEveryReadingThroughTheLinkWithItsSecond)
{
    {
        SCOPED_TRACE("a clock driven by hand");
        ScriptedUps ups;
        HandDrivenPoll poll(ups);
        EXPECT_EQ(poll.scheduler.jobCount(), 0);
        poll.pass(3s);
        EXPECT_EQ(ups.requests, 3);
        EXPECT_EQ(ups.timedRequests, 4) << "the next second is asked for ahead of it";
        for (const qint64 at : ups.askedAt)
            EXPECT_EQ(at % 1000, 0) << "asked off a whole second";
    }
    {
        SCOPED_TRACE("the machine's clock");
        ScriptedUps ups;
        CronScheduler machineClock;
        GetStatusServiceImpl service(&ups, &machineClock);
        EXPECT_EQ(machineClock.jobCount(), 0);
        ASSERT_TRUE(waitUntil([&] { return ups.requests >= 2; }));
        EXPECT_GE(ups.timedRequests, ups.requests);
        EXPECT_LE(ups.timedRequests, ups.requests + 1);
    }
}

TEST(GetStatusServiceTest, ListenersReceiveInSubscriptionOrderAfterLastStatusIsSet)
{
    ScriptedUps ups;
    HandDrivenPoll poll(ups);
    QStringList calls;
    QObject::connect(&poll.service, &GetStatusService::statusReceived,
                     [&](const std::optional<StatusModel> &status) {
                         EXPECT_EQ(poll.service.lastStatus(), status);
                         calls << "first";
                     });
    QObject::connect(&poll.service, &GetStatusService::statusReceived, [&] { calls << "second"; });
    poll.pass(2s);
    EXPECT_EQ(calls, QStringList({"first", "second", "first", "second"}));
}

TEST(GetStatusServiceTest, CloseEndsThePollAndTheStream)
{
    ScriptedUps ups;
    HandDrivenPoll poll(ups);
    int received = 0;
    QObject::connect(&poll.service, &GetStatusService::statusReceived, [&] { ++received; });
    poll.pass(2s);
    poll.service.close();
    poll.pass(5s);
    EXPECT_EQ(received, 2);
    // The reading already asked for may still go out; nothing after it.
    EXPECT_LE(ups.requests, 3);
    const int afterClose = ups.requests;
    poll.pass(5s);
    EXPECT_EQ(ups.requests, afterClose);
    EXPECT_EQ(poll.scheduler.jobCount(), 0);
}

} // namespace
