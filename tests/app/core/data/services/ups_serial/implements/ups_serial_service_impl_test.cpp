/*
 * Runs the serial UPS service against a simulated device and checks what callers see: command
 * texts, readings, errors and connection changes. The fixture tests build a service on native
 * bindings, wait for discovery to connect it, switch the simulator's behaviour and then provoke
 * exchanges one at a time. Readings are asked for on two routes, an awaited task and a request
 * with a deadline, and both are reduced to a short text so that their outcomes can be compared.
 * Failed exchanges share one count inside the service, so the order and number of readings in a
 * test matter. The remaining tests need no device: they cover argument checks, an absent library
 * and the first state sent to a listener.
 */
#include "app/core/data/errors/ups_command_not_sent_error.h"
#include "app/core/data/errors/ups_not_connected_error.h"
#include "app/core/data/errors/ups_response_not_recognized_error.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_specs_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/core/models/status_model.h"
#include "platform/errors/argument_error.h"
#include "support/fake_ups_serial_service.h"
#include "support/simulator_process.h"
#include "support/wait_for_task.h"
#include "ups_serial/native_ups_serial_bindings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

// An upper limit for discovery, also used when a dropped port has to be found again. The waits
// that use it end as soon as their condition holds.
constexpr int connectTimeoutMs = 15000;

// What a failed getStatus threw: "ok" when it did not fail.
std::string failureText(const std::exception_ptr &failure)
{
    try {
        // The pointer must hold an exception, as rethrowing a null one is undefined. The specific
        // types are caught before std::exception so that they get fixed labels; other standard
        // exceptions are told apart by their own text.
        std::rethrow_exception(failure);
    } catch (const UPSResponseNotRecognizedError &) {
        return "not recognized";
    } catch (const UPSNotConnectedError &) {
        return "not connected";
    } catch (const std::exception &e) {
        return e.what();
    }
}

std::string statusFailure(UpsSerialService &service)
{
    // Waits for the one reading it starts, so with the link up each call is one exchange. The
    // tests that count failures up to the drop depend on this.
    try {
        waitForTask(service.getStatus());
        return "ok";
    } catch (...) {
        return failureText(std::current_exception());
    }
}

// As statusFailure, for the reading asked for at a time (`in` from now), as
// the status poll asks: its outcome must come from the event loop.
std::string timedStatusFailure(UpsSerialService &service, std::chrono::milliseconds in)
{
    // Stays empty until the callback runs, which keeps "no answer yet" apart from an answer that
    // is a failure.
    std::optional<Outcome<StatusModel>> outcome;
    bool returned = false;
    bool early = false;
    // A negative `in` gives a deadline that has already passed. Such a request must still be
    // answered later, not from inside this call.
    service.requestStatusAt(WallDeadline(std::chrono::steady_clock::now() + in), [&](Outcome<StatusModel> handed) {
        // `returned` is still false while requestStatusAt is on the stack, so a callback made from
        // there marks itself as early.
        early = !returned;
        outcome.emplace(std::move(handed));
    });
    returned = true;
    // qWaitFor runs the event loop while it waits, which is what lets the callback arrive.
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 5000))
        return "no outcome";
    if (early)
        return "handed over before the request returned";
    return outcome->ok() ? "ok" : failureText(outcome->failure());
}

std::vector<bool> states(const QSignalSpy &spy)
{
    // One entry per emission, in order, so a repeated or missing state shows up when the list is
    // compared.
    std::vector<bool> values;
    for (const QList<QVariant> &args : spy)
        values.push_back(args.value(0).toBool());
    return values;
}

} // namespace

TEST(UpsCommandTexts, FormatsArgumentsAsTheUpsReadsThem)
{
    struct Case
    {
        std::function<QString()> build;
        const char *expected;
    };
    // Below one minute the text carries a single decimal: 0.94 rounds to .9, while 0.96 rounds up
    // to a full minute and must switch to the two-digit form. From one minute on the two commands
    // differ: shutdown truncates, so 1.9 gives 01, but restart rounds halves up, so 1.5 and 2.5
    // give 02 and 0003.
    const Case cases[] = {
        {[] { return UpsSerialServiceImpl::testCommand(1); }, "T01"},
        {[] { return UpsSerialServiceImpl::testCommand(5); }, "T05"},
        {[] { return UpsSerialServiceImpl::testCommand(99); }, "T99"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.2); }, "S.2"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.25); }, "S.3"}, // half away from zero
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.5); }, "S.5"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.94); }, "S.9"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.96); }, "S01"}, // never "S.0", which is "now"
        {[] { return UpsSerialServiceImpl::shutdownCommand(1); }, "S01"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(1.9); }, "S01"}, // whole minutes, truncated
        {[] { return UpsSerialServiceImpl::shutdownCommand(10); }, "S10"},
        {[] { return UpsSerialServiceImpl::restartCommand(1, 1); }, "S01R0001"},
        {[] { return UpsSerialServiceImpl::restartCommand(1.5, 2.5); }, "S02R0003"}, // rounded
        {[] { return UpsSerialServiceImpl::restartCommand(0.96, 9999); }, "S01R9999"},
        {[] { return UpsSerialServiceImpl::restartCommand(0.3, 1); }, "S.3R0001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.build(), QString::fromLatin1(c.expected));
}

TEST(UpsCommandTexts, RefusesArgumentsOutOfRange)
{
    // NaN compares false with both bounds, so a check that only asks "below the minimum or above
    // the maximum" would let it through. Its row in the table demands a refusal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        std::function<QString()> build;
        const char *name;
        const char *message;
    };
    const Case cases[] = {
        {[] { return UpsSerialServiceImpl::testCommand(0); }, "minutes", "Must be between 1 and 99"},
        {[] { return UpsSerialServiceImpl::testCommand(100); }, "minutes", "Must be between 1 and 99"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(0.1); }, "minutes", "Must be between .2 and 10"},
        {[] { return UpsSerialServiceImpl::shutdownCommand(10.5); }, "minutes", "Must be between .2 and 10"},
        {[=] { return UpsSerialServiceImpl::shutdownCommand(nan); }, "minutes", "Must be between .2 and 10"},
        {[] { return UpsSerialServiceImpl::restartCommand(0.1, 1); }, "minutesToShutdown", "Must be between .2 and 10"},
        {[] { return UpsSerialServiceImpl::restartCommand(1, 0); }, "minutesToTurnOn", "Must be between 1 and 9999"},
        {[] { return UpsSerialServiceImpl::restartCommand(1, 10000); }, "minutesToTurnOn", "Must be between 1 and 9999"},
    };
    for (const Case &c : cases) {
        // The text is built inside the try because the refusal is thrown while building it. An
        // argument that is accepted reaches ADD_FAILURE, and an exception of another type leaves
        // the loop and fails the test.
        try {
            const QString text = c.build();
            ADD_FAILURE() << "accepted, gave " << text.toStdString();
        } catch (const ArgumentError &e) {
            EXPECT_EQ(e.name(), QString::fromLatin1(c.name));
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

// Adds the service side to the simulator fixture. Every test makes its own service, so no failure
// count or queued command carries over from one test to the next.
class UpsSerialServiceTest : public UpsSimulatorFixture
{
protected:
    std::unique_ptr<UpsSerialServiceImpl> makeService()
    {
        return std::make_unique<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
    }
    // Discovery needs the event loop, which qWaitFor keeps running. A timeout only returns false,
    // so callers have to assert on the result before they go on.
    bool waitConnected(UpsSerialService &service, bool connected = true)
    {
        return QTest::qWaitFor([&] { return service.isConnected() == connected; }, connectTimeoutMs);
    }
};

TEST_F(UpsSerialServiceTest, FindsTheUpsReadsStatusAndRating)
{
    auto service = makeService();
    // The spy is attached before the event loop runs again, early enough to hear the disconnected
    // state as well as the change.
    QSignalSpy changes(service.get(), &UpsSerialService::connectionStateChanged);
    ASSERT_TRUE(waitConnected(*service));
    // The first listener hears the state it subscribed in, then the change.
    EXPECT_EQ(states(changes), (std::vector<bool>{false, true}));

    // The load is set to a known value first, so the power read back proves that the reply was
    // parsed and is not some default.
    ASSERT_TRUE(simulator.set(QStringLiteral("set load 045")));
    const StatusModel status = waitForTask(service->getStatus());
    EXPECT_EQ(status.power, 45);
    EXPECT_DOUBLE_EQ(status.inputVoltage, 218.0);

    GetSpecsServiceImpl specs(*service);
    const auto rating = waitForTask(specs.call());
    ASSERT_TRUE(rating.has_value());
    EXPECT_DOUBLE_EQ(rating->nominalBatteryVoltage, 12.0);

    // This rating line yields an empty optional, not an exception, so a caller must test the
    // result before reading it.
    ASSERT_TRUE(simulator.set(QStringLiteral("rating #220.0 10.0 12.00 60.0")));
    EXPECT_FALSE(waitForTask(specs.call()).has_value());
}

TEST_F(UpsSerialServiceTest, SendsEveryCommandText)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    struct Case
    {
        std::function<void(UpsSerialService &)> run;
        const char *command;
    };
    const Case cases[] = {
        {[](UpsSerialService &s) { s.runQuickTest(); }, "T"},
        {[](UpsSerialService &s) { s.runTest(7); }, "T07"},
        {[](UpsSerialService &s) { s.runLowBatteryTest(); }, "TL"},
        {[](UpsSerialService &s) { s.cancelTest(); }, "CT"},
        {[](UpsSerialService &s) { s.shutdown(0.5); }, "S.5"},
        {[](UpsSerialService &s) { s.restart(1, 1); }, "S01R0001"},
        {[](UpsSerialService &s) { s.cancelShutdown(); }, "C"},
        {[](UpsSerialService &s) { s.toggleBeep(); }, "Q"},
    };
    for (const Case &c : cases) {
        // Each command is waited for before the next is sent. There are eight of them, and the
        // service takes only one being written plus five waiting, so sending them in one burst
        // could overrun the queue and drop the port.
        c.run(*service);
        EXPECT_TRUE(simulator.waitForCommand(QString::fromLatin1(c.command))) << c.command;
    }
    // The simulated UPS followed them: the beeper bit toggled off -> on.
    EXPECT_TRUE(simulator.statusLine().endsWith(QLatin1String("0")));
    EXPECT_TRUE(service->isConnected());
}

TEST_F(UpsSerialServiceTest, SevenFailedExchangesDropThePortAndDiscoveryResumes)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // Attached once the link is already up, so the first state heard is true. That is why the
    // lists below begin with true and not with false.
    QSignalSpy changes(service.get(), &UpsSerialService::connectionStateChanged);

    // Garbage counts as a failed exchange, so a babbling device is dropped.
    ASSERT_TRUE(simulator.set(QStringLiteral("mode garbage")));
    // Six failures in a row are tolerated. The seventh, below, still reports its own error but has
    // taken the link down by the time the caller sees it; the eighth request is refused for want
    // of a connection.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(statusFailure(*service), "not recognized") << "exchange " << i + 1;
    EXPECT_TRUE(service->isConnected());
    EXPECT_EQ(statusFailure(*service), "not recognized");
    EXPECT_FALSE(service->isConnected());
    EXPECT_EQ(statusFailure(*service), "not connected");

    // The device answers its identification again but its status replies
    // are still refused (an oversized temperature): the port is found again,
    // the link stays down until a status reply is recognised.
    ASSERT_TRUE(simulator.set(QStringLiteral("set temperature 1000")));
    // The log still holds the identification request of the first discovery. Clearing it before
    // the device answers properly again makes the "I" awaited below a new one.
    simulator.clearReceived();
    ASSERT_TRUE(simulator.set(QStringLiteral("mode normal")));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("I")));
    // Until the port is found again the answer is "not connected". The change to "not recognized"
    // shows that the port is open and exchanges take place, though the link is not yet reported as
    // up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusFailure(*service) == "not recognized"; }, connectTimeoutMs));
    EXPECT_FALSE(service->isConnected());
    EXPECT_EQ(states(changes), (std::vector<bool>{true, false}));

    // An accepted reading is what brings the link up, so isConnected must be true as soon as this
    // one returns. The value also checks that a temperature below zero is accepted.
    ASSERT_TRUE(simulator.set(QStringLiteral("set temperature -5")));
    EXPECT_EQ(statusFailure(*service), "ok");
    EXPECT_TRUE(service->isConnected());
    EXPECT_EQ(states(changes), (std::vector<bool>{true, false, true}));
}

TEST_F(UpsSerialServiceTest, TheReadingAskedForAtATimeCountsFailuresAsTheAwaitedOne)
{
    using namespace std::chrono_literals;
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // Covers a deadline in the future and one already behind; both must lead to a normal reading.
    EXPECT_EQ(timedStatusFailure(*service, 50ms), "ok");
    EXPECT_EQ(timedStatusFailure(*service, -5ms), "ok") << "its time already passed";

    ASSERT_TRUE(simulator.set(QStringLiteral("mode garbage")));
    // The same limit as on the awaited route: six failures keep the port and the seventh drops it.
    // The refusal after the drop must also come from the event loop, since timedStatusFailure
    // would report an early callback.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(timedStatusFailure(*service, 20ms), "not recognized") << "exchange " << i + 1;
    EXPECT_TRUE(service->isConnected());
    EXPECT_EQ(timedStatusFailure(*service, 20ms), "not recognized");
    EXPECT_FALSE(service->isConnected());
    EXPECT_EQ(timedStatusFailure(*service, 20ms), "not connected") << "refused at once";
}

TEST_F(UpsSerialServiceTest, SilenceCountsAsFailureUntilTheDrop)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    ASSERT_TRUE(simulator.set(QStringLiteral("mode silent")));
    // The first six silent exchanges are reported as unrecognised replies. The seventh, which
    // drops the port, carries a different text, and that text gets here through the std::exception
    // branch of failureText.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(statusFailure(*service), "not recognized") << "exchange " << i + 1;
    EXPECT_EQ(statusFailure(*service), "Failed to read port");
    EXPECT_FALSE(service->isConnected());
}

TEST_F(UpsSerialServiceTest, AGoodExchangeClearsTheFailureCount)
{
    using namespace std::chrono_literals;
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // Spoils one reply only: the reading after it succeeds without the mode being set back.
    const QString glitch = QStringLiteral("next (garbage");
    // Glitches, each followed by a good reading, on both routes a reading
    // takes: however many, they never drop the port.
    for (int i = 0; i < 5; ++i) {
        // Two glitches per pass make ten in all. If good readings did not clear the count, the
        // first glitch of the fourth pass would be the seventh failure and drop the port.
        ASSERT_TRUE(simulator.set(glitch));
        EXPECT_EQ(statusFailure(*service), "not recognized");
        EXPECT_EQ(statusFailure(*service), "ok");
        ASSERT_TRUE(simulator.set(glitch));
        EXPECT_EQ(timedStatusFailure(*service, 0ms), "not recognized");
        EXPECT_EQ(timedStatusFailure(*service, 0ms), "ok");
    }
    EXPECT_TRUE(service->isConnected());

    // Six in a row, then a good rating reply: the count starts again.
    ASSERT_TRUE(simulator.set(QStringLiteral("mode garbage")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(statusFailure(*service), "not recognized") << "exchange " << i + 1;
    ASSERT_TRUE(simulator.set(QStringLiteral("mode normal")));
    // The rating takes another call than the status, yet it must clear the same count. Without
    // that, the first failure of the next six would already be the seventh.
    EXPECT_TRUE(waitForTask(service->getSpecs()).has_value());
    ASSERT_TRUE(simulator.set(QStringLiteral("mode garbage")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(statusFailure(*service), "not recognized") << "exchange " << i + 1 << " after the rating";
    EXPECT_TRUE(service->isConnected());
    // The seventh in a row drops it.
    EXPECT_EQ(statusFailure(*service), "not recognized");
    EXPECT_FALSE(service->isConnected());
}

TEST_F(UpsSerialServiceTest, UnplugEndsInDisconnectionAndReplugReconnects)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    ASSERT_TRUE(simulator.unplug());
    // The error after an unplug and the number of failures before the drop are left open; only a
    // successful reading would be wrong. The limit of 20 keeps the loop from running forever if
    // the link never goes down.
    for (int i = 0; i < 20 && service->isConnected(); ++i)
        EXPECT_NE(statusFailure(*service), "ok");
    EXPECT_FALSE(service->isConnected());

    ASSERT_TRUE(simulator.replug());
    // Asks for readings repeatedly instead of watching isConnected, because it takes a good status
    // reply to bring the link back up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusFailure(*service) == "ok"; }, connectTimeoutMs));
    EXPECT_TRUE(service->isConnected());
}

TEST_F(UpsSerialServiceTest, SplitAndDelayedRepliesStillParse)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // The reply now comes late and in pieces, so the service has to keep collecting until it is
    // complete and must not judge the first piece alone.
    ASSERT_TRUE(simulator.set(QStringLiteral("chunks 3")));
    ASSERT_TRUE(simulator.set(QStringLiteral("delay 200")));
    EXPECT_EQ(statusFailure(*service), "ok");
}

TEST_F(UpsSerialServiceTest, CommandsQueuedBeyondTheBoundDropThePort)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // One command writing, five waiting: the next one is refused.
    for (int i = 0; i < 6; ++i)
        service->toggleBeep();
    // The refused command also takes the port down before the call returns, so the next command
    // meets a missing connection and not a full queue.
    EXPECT_THROW(service->toggleBeep(), StateError);
    EXPECT_FALSE(service->isConnected());
    EXPECT_THROW(service->toggleBeep(), UPSNotConnectedError);
    // The drop is not final: discovery finds the port again, and a good reading restores the link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusFailure(*service) == "ok"; }, connectTimeoutMs));
    EXPECT_TRUE(service->isConnected());
}

TEST(UpsSerialServiceWithoutUps, MissingLibraryLeavesItDisconnectedWithoutCrashing)
{
    // No library of this name can be loaded, so each discovery pass fails and no port is ever
    // opened.
    UpsSerialServiceImpl service(std::make_shared<NativeUpsSerialBindings>(QStringLiteral("libups_serial_missing.so")));
    QTest::qWait(1500); // several discovery passes fail
    EXPECT_FALSE(service.isConnected());
    EXPECT_THROW(waitForTask(service.getStatus()), UPSNotConnectedError);
    EXPECT_THROW(waitForTask(service.getSpecs()), UPSNotConnectedError);
    EXPECT_THROW(service.runQuickTest(), UPSNotConnectedError);
    // The argument is checked before the connection: 20 is above the limit of 10 minutes, and that
    // error wins even though nothing is connected.
    EXPECT_THROW(service.shutdown(20), ArgumentError);
}

TEST(UpsSerialServiceWithoutUps, OnlyTheFirstListenerHearsTheCurrentState)
{
    UpsSerialServiceImpl service(std::make_shared<NativeUpsSerialBindings>(QStringLiteral("libups_serial_missing.so")));
    GetConnectionStateServiceImpl connection(service);
    // Attaching the spy makes it the first listener, and the state then comes through the event
    // loop, hence the wait.
    QSignalSpy first(&connection, &GetConnectionStateService::connectionStateChanged);
    ASSERT_TRUE(first.wait(5000));
    EXPECT_FALSE(first.value(0).value(0).toBool());

    // A later listener gets no replay and has to ask isConnected for the state it starts from. The
    // short wait is expected to run out.
    QSignalSpy second(&connection, &GetConnectionStateService::connectionStateChanged);
    EXPECT_FALSE(second.wait(300));
    EXPECT_FALSE(connection.isConnected());
}

// The first listener's state is sent from the event loop; the link can come
// up or go down before it gets there.
TEST(ConnectionStateService, TheFirstListenerEndsOnTheStateTheLinkIsIn)
{
    // `heard` is the complete list of emissions, so each case allows exactly one. In the third,
    // the link goes from down to up before delivery: the listener must hear true once, neither a
    // stale false first nor a second true.
    struct Case {
        bool before;
        std::optional<bool> changeBeforeDelivery;
        std::vector<bool> heard;
    };
    const Case cases[] = {
        {false, std::nullopt, {false}},
        {true, std::nullopt, {true}},
        {false, true, {true}},
        {true, false, {false}},
    };
    for (const Case &c : cases) {
        // A new fake and a new connection service for each case, because only a first listener is
        // sent the current state.
        FakeUpsSerialService ups;
        ups.connected = c.before;
        GetConnectionStateServiceImpl connection(ups);
        QSignalSpy heard(&connection, &GetConnectionStateService::connectionStateChanged);
        if (c.changeBeforeDelivery) {
            // The field is set before the signal goes out, so a receiver that asks the service for
            // its state gets the new one. The event loop has not run since the spy was attached,
            // so the initial delivery is still pending.
            ups.connected = *c.changeBeforeDelivery;
            emit ups.connectionStateChanged(ups.connected);
        }
        // Gives the pending delivery time to run, and a surplus one time to show itself.
        QTest::qWait(100);
        EXPECT_EQ(states(heard), c.heard) << c.before << " then " << c.changeBeforeDelivery.value_or(c.before);
        EXPECT_EQ(connection.isConnected(), c.heard.back());
    }
}

TEST_F(UpsSerialServiceTest, LastCommandWrittenTellsWhetherTheCommandWentOut)
{
    auto service = makeService();
    ASSERT_TRUE(waitConnected(*service));
    // Nothing handed over yet: nothing to wait for.
    EXPECT_NO_THROW(waitForTask(service->lastCommandWritten()));

    // Started but not awaited, so that the command below is handed over while a status exchange is
    // under way.
    QCoro::Task<StatusModel> poll = service->getStatus();
    service->cancelShutdown();
    EXPECT_NO_THROW(waitForTask(service->lastCommandWritten()));
    // Written by us; the simulator logs it once it has read it.
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("C")));

    // Commands still waiting when the port is dropped never go out.
    for (int i = 0; i < 5; ++i)
        service->toggleBeep();
    // Together with the five toggles this makes six commands, the most the service takes. It is
    // the last one accepted, so the task fetched next stands for it.
    service->cancelShutdown();
    // Fetched before the call that overruns the queue, since it must follow a command that is
    // still waiting when the port goes down.
    QCoro::Task<void> lastWritten = service->lastCommandWritten();
    EXPECT_THROW(service->toggleBeep(), StateError);
    EXPECT_THROW(waitForTask(std::move(lastWritten)), UPSCommandNotSentError);
}

namespace {

// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture anything.
int discoveryErrors = 0;

void countDiscoveryErrors(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Counts only errors of the discovery category. Nothing is passed on, so all other messages
    // are swallowed while this handler is installed.
    if (QByteArray(context.category) == "vantelo.ups.discovery" && message.startsWith(QStringLiteral("error: ")))
        ++discoveryErrors;
}

} // namespace

TEST_F(UpsSerialServiceTest, ALibraryThatAppearsLaterIsUsed)
{
    // Declared before the service and therefore destroyed after it, so the copied library stays in
    // place for as long as the service exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libups_serial.so"));
    discoveryErrors = 0;
    const QtMessageHandler previous = qInstallMessageHandler(&countDiscoveryErrors);
    UpsSerialServiceImpl service(std::make_shared<NativeUpsSerialBindings>(path));
    QTest::qWait(5000); // passes a second apart fail meanwhile
    // The previous handler goes back before the checks, so a failing one cannot leave the counting
    // handler installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(service.isConnected());
    // Several passes have failed by now, but the same failure must be logged once and not on every
    // pass.
    EXPECT_EQ(discoveryErrors, 1);

    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTELO_BUILD_DIR "/lib/libups_serial.so"), path));
    // The same service object has to pick the library up, so a failed load must be tried again on
    // later passes.
    EXPECT_TRUE(waitConnected(service));
    EXPECT_NO_THROW(waitForTask(service.getStatus()));
}
