/*
 * Drives the status poll through the real serial link against a simulator process, and checks it
 * from both ends: the readings that reach a listener and the "Q1" commands the simulator received.
 * The fixture has the link connected before a test builds its scheduler and poll service and
 * attaches a listener. Tests that need an exact second move a clock by hand while the link and the
 * simulator stay on real time; the others let the machine's clock run. The last tests crowd the
 * process, with one processor or a full thread pool, and check that readings still arrive.
 */
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"

#include "app/core/data/services/smtp/create_smtp_server.h"
#include "app/core/data/services/smtp/implements/send_email_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "platform/cron/cron_scheduler.h"
#include "support/fake_cron_clock.h"
#include "support/memory_storage.h"
#include "support/silent_tcp_server.h"
#include "support/simulator_process.h"
#include "support/wait_until.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace {

// Against the simulator on a pseudo-terminal, through the real serial link.
class GetStatusSimulatorTest : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        // The simulator has to be up before the link is made, since the wait below ends only when
        // the link has found it. A fatal failure here makes googletest skip the test body, so no
        // test polls an unconnected link.
        UpsSimulatorFixture::SetUp();
        ups = std::make_unique<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
        ASSERT_TRUE(waitUntil([&] { return ups->isConnected(); })) << "the simulator was not found";
    }
    void TearDown() override
    {
        // The link goes first, while the simulator at its other end is still there. Left to the
        // destructor, it would outlive the teardown of the base.
        ups.reset();
        UpsSimulatorFixture::TearDown();
    }

    // The count covers what came since the last clearReceived() and matches whole entries, so the
    // beeper command "Q" is not taken for a "Q1".
    int statusRequests() const { return int(simulator.receivedCommands().count(QStringLiteral("Q1"))); }

    // The services under test get this as a raw pointer. They are locals of the test bodies, so
    // they are gone before TearDown resets it.
    std::unique_ptr<UpsSerialServiceImpl> ups;
};

TEST_F(GetStatusSimulatorTest, AListenerReceivesOneReadingPerSecond)
{
    CronScheduler scheduler;
    // Forgets what was sent while the link was connecting, so that the count at the end is of this
    // service's polls.
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    QList<std::optional<StatusModel>> readings;
    QElapsedTimer sinceFirst;
    QObject::connect(&service, &GetStatusService::statusReceived, [&](const std::optional<StatusModel> &status) {
        // Timed from the first reading, not from the start of the service, because the first wait
        // is only up to the next whole second and may be nearly nothing. Four readings then span
        // three full gaps, about 3000 ms, of which 500 ms is allowed as slack.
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
    // No event loop runs between the end of the wait and this line, so both sides come from the
    // same poll.
    EXPECT_EQ(service.lastStatus(), readings.last());
    // One status request per published reading (one may still be in flight).
    EXPECT_LE(statusRequests(), readings.size() + 1);
}

TEST_F(GetStatusSimulatorTest, ASlowReplyIsFollowedByExactlyOneCatchUpPoll)
{
    // The seconds of the poll follow this clock, which stands still between the advances, while
    // the simulator holds its reply back in real time. That lets the clock move on with the first
    // request still unanswered.
    auto clock = std::make_shared<FakeCronClock>(QDateTime::currentDateTime());
    CronScheduler scheduler(clock);
    ASSERT_TRUE(simulator.set(QStringLiteral("delay 300")));
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    int readings = 0;
    QObject::connect(&service, &GetStatusService::statusReceived, [&] { ++readings; });

    clock->advance(1s);      // the first poll starts
    // Started at 10.4 s, say, the clock goes to 11.4 and the poll due at 11 starts. The next step
    // ends at 13.9, past 12 and 13, and those two make a single poll. The one after is due at 14,
    // which this clock never reaches, so the count must stay at two.
    clock->advance(2500ms);  // the poll takes 2.5 s of the scheduler's time: two more ticks
    ASSERT_TRUE(waitUntil([&] { return readings >= 2; }));
    pumpEvents(1500ms);            // nothing else is due: no third poll starts
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(statusRequests(), 2);
}

TEST_F(GetStatusSimulatorTest, ACommandGivenWhileThePollWaitsForItsSecondGoesFirstAndTheNextReadingShowsIt)
{
    CronScheduler scheduler;
    GetStatusServiceImpl service(ups.get(), &scheduler);
    QList<StatusModel> readings;
    QObject::connect(&service, &GetStatusService::statusReceived, [&](const std::optional<StatusModel> &status) {
        if (status)
            readings << *status;
    });
    ASSERT_TRUE(waitUntil([&] { return !readings.isEmpty(); }));
    // Right after a reading the next poll waits for its second on the link.
    simulator.clearReceived();
    // Doubles as the index of the first reading that comes after the command: with one reading so
    // far, readings[1] is the one that must show the change.
    const int before = int(readings.size());
    const bool beeperWasOff = readings.last().status & StatusModel::BeeperOffBit;
    // The poll's next request is already handed to the link with its second. The command must pass
    // it instead of waiting behind it.
    ups->toggleBeep();
    ASSERT_TRUE(waitUntil([&] { return readings.size() > before; }));
    const QStringList received = simulator.receivedCommands();
    ASSERT_GE(received.size(), 2);
    // Only the first two commands are compared, as later polls may have added more "Q1" entries by
    // now.
    EXPECT_EQ(received.mid(0, 2), (QStringList{QStringLiteral("Q"), QStringLiteral("Q1")}));
    EXPECT_NE(bool(readings[before].status & StatusModel::BeeperOffBit), beeperWasOff);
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
    // Counted only once the last reading is cleared, because readings may go on until the drop is
    // noticed. The 2.5 s that follow hold at least two whole seconds at which a poll could have
    // published.
    const int afterDrop = readings;
    pumpEvents(2500ms);
    EXPECT_EQ(readings, afterDrop);
    EXPECT_FALSE(service.lastStatus());

    // The same service and link must recover by themselves; nothing is rebuilt or reconnected
    // here.
    ASSERT_TRUE(simulator.replug());
    EXPECT_TRUE(waitUntil([&] { return service.lastStatus().has_value(); }, 60s));
}

// One way to spoil a single reply, with the controls that set it up and those that end its effect
// before the checked polls.
struct StaleReplyCase
{
    const char *name;
    QStringList controls; // sent before the odd poll; "%normal" is the current status line
    QStringList after;    // sent after it
};

TEST_F(GetStatusSimulatorTest, NoPartOfAnOddReplyBecomesTheNextReading)
{
    // Serves as a marker: it reports no mains voltage, which the simulator's normal line never
    // does here, so any later reading made from it shows up as a grid failure.
    const QString onBattery = QStringLiteral("(000.0 000.0 220.0 023 00.0 12.1 25.0 10000000");
    const StaleReplyCase cases[] = {
        {"twoLinesInOneReply", {QStringLiteral("next %normal\\r") + onBattery}, {}},
        {"strayCarriageReturn", {QStringLiteral("next %normal\\r")}, {}},
        {"strayCarriageReturnInside", {QStringLiteral("next (215.0 215.0\\r220.0 023 60.0 13.6 25.0 00000000")}, {}},
        {"replyAfterItsTimeOut", {QStringLiteral("delay 900"), QStringLiteral("next ") + onBattery},
         {QStringLiteral("delay 0")}},
    };
    // Clock, scheduler and service are new for each case, but the link and the simulator are
    // shared, so bytes left over from one case would also spoil the next.
    for (const StaleReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeCronClock>(QDateTime::currentDateTime());
        CronScheduler scheduler(clock);
        GetStatusServiceImpl service(ups.get(), &scheduler);
        QList<std::optional<StatusModel>> readings;
        QObject::connect(&service, &GetStatusService::statusReceived,
                         [&](const std::optional<StatusModel> &status) { readings << status; });
        // Any step of one second crosses exactly one whole second, so one call makes one poll due.
        // It returns false if no reading is published in time, and so fits only polls whose reply
        // must be accepted.
        const auto poll = [&] {
            const qsizetype before = readings.size();
            clock->advance(1s);
            return waitUntil([&] { return readings.size() > before; });
        };

        // The case before ended at 33 degrees. Going back to 25 keeps the "%normal" line distinct
        // from the 31 to 33 degrees expected later.
        ASSERT_TRUE(simulator.set(QStringLiteral("set temperature 25.0")));
        ASSERT_TRUE(poll());
        const QString normal = simulator.statusLine();
        for (const QString &line : c.controls)
            ASSERT_TRUE(simulator.set(QString(line).replace(QStringLiteral("%normal"), normal)));
        // The odd reply may be refused, and a refused reply publishes nothing.
        const int asked = statusRequests();
        // Does not use poll(), which would fail where the odd reply is refused. It waits for the
        // request instead: with three "Q1" received so far, for the fourth.
        clock->advance(1s);
        ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1"), asked + 1));
        // Sent only after the request has come in, so that the delay still holds for the odd reply
        // and is lifted for those that follow.
        for (const QString &line : c.after)
            ASSERT_TRUE(simulator.set(line));
        pumpEvents(1000ms); // a late reply has come by now

        // Each later reading is the reply to its own "Q1": no lag, no stale line.
        for (const int degrees : {31, 32, 33}) {
            // A new temperature for each poll makes a lag visible: one reply behind, the poll that
            // expects 32 would read 31.
            ASSERT_TRUE(simulator.set(QStringLiteral("set temperature %1.0").arg(degrees)));
            ASSERT_TRUE(poll());
            ASSERT_TRUE(readings.last());
            EXPECT_EQ(readings.last()->temperature, degrees);
        }
        // Goes over every reading of the case, including one the odd reply may have produced.
        // Empty ones carry no status to check.
        for (const auto &reading : readings)
            if (reading)
                EXPECT_FALSE(reading->gridFailure()) << "a false mains failure";
        // One odd reply must not cost the connection, which the next case needs as well.
        EXPECT_TRUE(ups->isConnected());
    }
}

// Keeps this thread, and every thread started from it from now on (the
// program's workers, the simulator), on one processor: a one-CPU machine.
void pinToOneProcessor()
{
    // Processor 0 may not be open to this process, as in a container, so the choice is made from
    // the allowed set. With processors 2 and 3 allowed, the loop stops at 2. It does end, since a
    // thread has at least one.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
}

class GetStatusOnOneProcessorTest : public GetStatusSimulatorTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base, which starts the simulator and the link: threads and
        // processes take over the processor set when they are created, not later.
        pinToOneProcessor();
        GetStatusSimulatorTest::SetUp();
    }
};

// Counts the readings a poll service publishes.
struct PublishedReadings
{
    // The connected lambda keeps this object's address, so the counter must stay where it is,
    // uncopied, for as long as the service may publish.
    explicit PublishedReadings(GetStatusService &service)
    {
        // An empty status is a signal too but no reading, so it adds nothing.
        QObject::connect(&service, &GetStatusService::statusReceived,
                         [this](const std::optional<StatusModel> &status) { count += status ? 1 : 0; });
    }
    int count = 0;
};

TEST_F(GetStatusOnOneProcessorTest, PollsGoOnWhileMailsWaitOnAServerThatNeverAnswers)
{
    SilentTcpServer silent;
    ASSERT_TRUE(silent.isReady());
    MemoryStorage noRecord;
    CreateSmtpServer noStoredServer(noRecord);
    // Time-outs beyond the test's span: the mails wait for as long as it runs.
    auto mailer = std::make_unique<SendEmailServiceImpl>(
        noStoredServer, SendEmailServiceImpl::Options{std::chrono::seconds(120), std::chrono::seconds(120), {}});
    const SmtpServerSettings server{QStringLiteral("127.0.0.1"), silent.port(), false,
                                    QStringLiteral("alarm@loopback.test"), QStringLiteral("pw")};
    const EmailMessage message{QStringLiteral("alarm@loopback.test"), QStringLiteral("Vantelo"),
                               {QStringLiteral("ana@loopback.test")}, QStringLiteral("Evento do UPS"),
                               QStringLiteral("<p>Falha na rede</p>"), {}};
    // More mails than the shared pool has threads, each waiting for the
    // server's greeting until its time-out.
    const int mails = std::max(2, QThreadPool::globalInstance()->maxThreadCount());
    // Shared with the coroutines, so one that ends after the test body still has a counter to
    // write to.
    auto ended = std::make_shared<int>(0);
    for (int i = 0; i < mails; ++i) {
        // Task and counter are passed as parameters because those are kept in the coroutine's own
        // frame. Captures would live in the lambda, a temporary that is gone after this statement,
        // while the coroutine is still suspended.
        [](QCoro::Task<void> sending, std::shared_ptr<int> ended) -> QCoro::Task<void> {
            // How a mail ends does not matter here. Being broken off arrives as an exception, and
            // it must still reach the count below.
            try {
                co_await std::move(sending);
            } catch (...) {
            }
            ++*ended;
        }(mailer->call(message, server), ended);
    }

    CronScheduler scheduler;
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    PublishedReadings readings(service);
    EXPECT_TRUE(waitUntil([&] { return readings.count >= 5; }))
        << readings.count << " readings while " << mails << " mails waited";
    EXPECT_GE(statusRequests(), 5);
    // Gives the readings above their meaning: had the mails failed early, the polls would have had
    // no waiting mails to compete with.
    EXPECT_EQ(*ended, 0) << "the mails did not wait on the server";
    // Ending the mailer must end its waiting mails long before their 120 s are over, and each then
    // counts itself.
    mailer.reset();
    EXPECT_TRUE(waitUntil([&] { return *ended == mails; })) << "the mails were not broken off";
}

TEST_F(GetStatusSimulatorTest, PollsGoOnWhileEveryThreadOfTheSharedPoolIsBusy)
{
    QThreadPool &shared = *QThreadPool::globalInstance();
    const int threads = shared.maxThreadCount();
    // "started" tells that a task really holds a thread; "release" keeps it there until the test
    // lets go.
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < threads; ++i)
        shared.start([&] {
            started.release();
            release.acquire();
        });
    // Let go even when an assertion ends the test early.
    const std::unique_ptr<QSemaphore, void (*)(QSemaphore *)> letGo(&release, [](QSemaphore *gate) {
        // Hands out one permit per blocked task, then waits for them all, since they use
        // semaphores on this stack. Being declared after both semaphores, the guard runs before
        // they are destroyed.
        gate->release(QThreadPool::globalInstance()->maxThreadCount());
        QThreadPool::globalInstance()->waitForDone();
    });
    // Polling begins only when every thread is taken; a free one could serve the poll and hide a
    // dependence on the pool.
    ASSERT_TRUE(started.tryAcquire(threads, 10000));

    CronScheduler scheduler;
    simulator.clearReceived();
    GetStatusServiceImpl service(ups.get(), &scheduler);
    PublishedReadings readings(service);
    EXPECT_TRUE(waitUntil([&] { return readings.count >= 5; })) << readings.count << " readings";
    EXPECT_GE(statusRequests(), 5);
}

} // namespace
