// The event engine against the UPS simulator on a pseudo-terminal, through
// the real serial link and status poll. Engine time is hand-driven; the
// simulator keeps its own (real) time.
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "support/event_engine_fixture.h"
#include "support/poll_on_simulator.h"
#include "support/scoped_path.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Row = RecordingSavingHandler::Row;

class EngineOnSimulatorTest : public PollOnSimulator
{
protected:
    void SetUp() override
    {
        PollOnSimulator::SetUp();
        startPoll();
        if (HasFatalFailure())
            return;
        storage = std::make_unique<SharedPreferencesStorage>(dir.filePath(QStringLiteral("prefs.json")));
    }

    void TearDown() override
    {
        observer.reset();
        mediator.reset();
        PollOnSimulator::TearDown();
    }

    // The automatic shutdown on, with these delays, over the stored settings.
    void startAutomaticShutdown(int awake, int timer, int popup = 30)
    {
        waitForTask(storage->set(ShutdownObserverService::enabledKey, true));
        waitForTask(storage->set(ShutdownObserverService::awakeTimeKey, awake));
        waitForTask(storage->set(ShutdownObserverService::shutdownTimerKey, timer));
        waitForTask(storage->set(ShutdownObserverService::popupKey, popup));
        startObserver();
    }

    void startObserver()
    {
        observer = std::make_unique<ShutdownObserverService>(*status, *storage, *autoShutdownUPS, records, autoShutdownPC,
                                                             notifier, *clock);
        ASSERT_TRUE(QTest::qWaitFor([&] { return observer->isEnabled(); }, 5000));
    }

    // The program ends without a word (no clean-up of its own) and starts
    // again over the same settings file; engine time goes on.
    void restartObserver()
    {
        observer.reset();
        storage.reset();
        storage = std::make_unique<SharedPreferencesStorage>(dir.filePath(QStringLiteral("prefs.json")));
        startObserver();
    }

    // Engine time passes with or without readings (none come while the link
    // is down).
    void passTime(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            const int before = readings;
            clock->advance(1s);
            // No reading comes while the UPS is away: the wait is only a bound.
            (void)QTest::qWaitFor([&] { return readings > before; }, 300);
        }
    }

    QStringList upsCommands() const
    {
        QStringList sent = simulator.receivedCommands();
        sent.removeAll(QStringLiteral("Q1"));
        sent.removeAll(QStringLiteral("I"));
        return sent;
    }

    void startMediator()
    {
        testTracking = std::make_unique<TestTrackingService>(*status, autonomy, charge, *clock);
        shutdownTracking = std::make_unique<ShutdownTrackingService>(*clock);
        mediator = std::make_unique<EventMediator>(*testTracking, *shutdownTracking, records, *status, notifier,
                                                   *storage, EventMediator::TestEvents{quick, minutes, lowBattery},
                                                   *clock);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mediator->isResumed(); }, 5000));
    }

    // First, so the events below can take it while the fixture is built.
    std::unique_ptr<UpsSerialService> m_forwarder;
    QTemporaryDir dir;
    ShutdownLog shutdownLog;
    std::unique_ptr<SharedPreferencesStorage> storage;

    FakeBatteryChargeService charge;
    RecordingSavingHandler records;
    RecordingAutonomyTests autonomy;
    RecordingOutcomeNotifier notifier;

    QuickTestEvent quick{*placeholderUps()};
    MinutesTestEvent minutes{*placeholderUps()};
    LowBatteryTestEvent lowBattery{*placeholderUps()};

    std::unique_ptr<TestTrackingService> testTracking;
    std::unique_ptr<ShutdownTrackingService> shutdownTracking;
    std::unique_ptr<EventMediator> mediator;
    // The automatic shutdown's own actions.
    ShutdownPCEvent autoShutdownPC;
    std::unique_ptr<ShutdownUPSEvent> autoShutdownUPS = std::make_unique<ShutdownUPSEvent>(*placeholderUps());
    std::unique_ptr<ShutdownObserverService> observer;

    // The events hold the link by reference; it is created in SetUp, so they
    // reach it through this forwarding stand-in.
    UpsSerialService *placeholderUps();
    class Forwarder;
};

class EngineOnSimulatorTest::Forwarder : public UpsSerialService
{
public:
    explicit Forwarder(EngineOnSimulatorTest &test) : m_test(test) {}
    QCoro::Task<StatusModel> getStatus() override { return m_test.ups->getStatus(); }
    QCoro::Task<std::optional<SpecsModel>> getSpecs() override { return m_test.ups->getSpecs(); }
    void runQuickTest() override { m_test.ups->runQuickTest(); }
    void runTest(int m) override { m_test.ups->runTest(m); }
    void runLowBatteryTest() override { m_test.ups->runLowBatteryTest(); }
    void shutdown(double m) override { m_test.ups->shutdown(m); }
    void restart(double a, double b) override { m_test.ups->restart(a, b); }
    void cancelTest() override { m_test.ups->cancelTest(); }
    void cancelShutdown() override { m_test.ups->cancelShutdown(); }
    void toggleBeep() override { m_test.ups->toggleBeep(); }
    QCoro::Task<void> lastCommandWritten() override { return m_test.ups->lastCommandWritten(); }
    QCoro::Task<void> connectToUps() override { return m_test.ups->connectToUps(); }
    bool isConnected() const override { return m_test.ups && m_test.ups->isConnected(); }

private:
    EngineOnSimulatorTest &m_test;
};

UpsSerialService *EngineOnSimulatorTest::placeholderUps()
{
    if (!m_forwarder)
        m_forwarder = std::make_unique<Forwarder>(*this);
    return m_forwarder.get();
}

} // namespace

TEST_F(EngineOnSimulatorTest, EveryActionReachesTheUpsAsItsCommand)
{
    startMediator();
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS(*placeholderUps());
    RestartUPSEvent restartUPS(*placeholderUps());
    ShutdownPCAndUPSEvent both(*placeholderUps(), shutdownPC);
    ShutdownPCAndRestartUPSEvent bothRestart(*placeholderUps(), shutdownPC);
    ToggleBeepEvent beep(*placeholderUps(), *status);

    struct Case {
        BaseEvent *event;
        QStringList commands;
    };
    minutes.minutes = 7;
    const std::vector<Case> cases = {
        {&quick, {QStringLiteral("T"), QStringLiteral("CT")}},
        {&minutes, {QStringLiteral("T07"), QStringLiteral("CT")}},
        {&lowBattery, {QStringLiteral("TL"), QStringLiteral("CT")}},
        {&shutdownUPS, {QStringLiteral("S01"), QStringLiteral("C")}},
        {&restartUPS, {QStringLiteral("S01R0001"), QStringLiteral("C")}},
        {&both, {QStringLiteral("S02"), QStringLiteral("C")}},
        {&bothRestart, {QStringLiteral("S02R0001"), QStringLiteral("C")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event->description().toStdString());
        simulator.clearReceived();
        waitForTask(mediator->executeEvent(*c.event));
        ASSERT_TRUE(simulator.waitForCommand(c.commands[0]));
        mediator->cancelLastEvent();
        ASSERT_TRUE(simulator.waitForCommand(c.commands[1]));
        QStringList sent = simulator.receivedCommands();
        sent.removeAll(QStringLiteral("Q1"));
        EXPECT_EQ(sent, c.commands);
        // Let the UPS settle back (the cancel clears its shutdown bit).
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(second());
    }
    EXPECT_EQ(shutdownLog.calls(), (QStringList{QStringLiteral("+1"), QStringLiteral("-c"), QStringLiteral("+1"),
                                                QStringLiteral("-c")}));

    simulator.clearReceived();
    waitForTask(mediator->executeEvent(beep));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
}

// What each shutdown action tells the user is what it sent: the computer's
// delay to `shutdown`, the UPS's in its command.
TEST_F(EngineOnSimulatorTest, EachShutdownMessageSaysTheDelaysSent)
{
    startMediator();
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS(*placeholderUps());
    RestartUPSEvent restartUPS(*placeholderUps());
    ShutdownPCAndUPSEvent both(*placeholderUps(), shutdownPC);
    ShutdownPCAndRestartUPSEvent bothRestart(*placeholderUps(), shutdownPC);
    struct Case {
        ShutdownEvent *event;
        QString shutdownCall;
        QString upsCommand;
        QString message;
    };
    const std::vector<Case> cases = {
        {&shutdownPC, QStringLiteral("+1"), {},
         QStringLiteral("O evento Desligar PC foi acionado, seu computador será desligado dentro de 1 minuto")},
        {&shutdownUPS, {}, QStringLiteral("S01"),
         QStringLiteral("O evento Desligar UPS foi acionado, seu UPS será desligado dentro de 1 minuto")},
        {&restartUPS, {}, QStringLiteral("S01R0001"),
         QStringLiteral("O evento Reiniciar UPS foi acionado, seu UPS será reiniciado dentro de 1 minuto")},
        {&both, QStringLiteral("+1"), QStringLiteral("S02"),
         QStringLiteral("O evento Desligar PC + UPS foi acionado, seu computador será desligado dentro de 1 minuto "
                        "e o UPS dentro de 2 minutos")},
        {&bothRestart, QStringLiteral("+1"), QStringLiteral("S02R0001"),
         QStringLiteral("O evento Desligar PC + Reiniciar UPS foi acionado, seu computador será desligado dentro de "
                        "1 minuto e o UPS será reiniciado dentro de 2 minutos")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event->description().toStdString());
        simulator.clearReceived();
        QFile::remove(shutdownLog.path());
        notifier.events.clear();
        waitForTask(mediator->executeEvent(*c.event));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notifier.events.isEmpty(); }, 10000));
        if (!c.upsCommand.isEmpty())
            EXPECT_TRUE(simulator.waitForCommand(c.upsCommand));
        EXPECT_EQ(upsCommands(), c.upsCommand.isEmpty() ? QStringList{} : QStringList{c.upsCommand});
        EXPECT_EQ(shutdownLog.calls(), c.shutdownCall.isEmpty() ? QStringList{} : QStringList{c.shutdownCall});
        ASSERT_EQ(notifier.events.size(), 1);
        EXPECT_EQ(notifier.events[0].type, c.event->emitted());
        EXPECT_EQ(notifier.events[0].type.getNotificationMessage(notifier.events[0].value), c.message);
        mediator->cancelLastEvent();
        if (!c.upsCommand.isEmpty())
            ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("C")));
        if (!c.shutdownCall.isEmpty())
            ASSERT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls().size() == 2; }, 10000));
        // Let the UPS settle back (the cancel clears its shutdown bit).
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(second());
    }
}

// Six toggles queued behind an exchange that takes its time: the sixth is
// refused and drops the port, so the five waiting are never written. None is
// recorded as a beeper state.
TEST_F(EngineOnSimulatorTest, BeeperTogglesLostWithThePortAreRecordedAsFailed)
{
    startMediator();
    ToggleBeepEvent beep(*placeholderUps(), *status);
    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mode silent")));
    simulator.clearReceived();
    QCoro::Task<StatusModel> slowPoll = ups->getStatus();
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("Q1")));
    std::vector<QCoro::Task<void>> toggles;
    for (int press = 0; press < 6; ++press)
        toggles.push_back(mediator->executeEvent(beep));
    EXPECT_FALSE(ups->isConnected());
    for (QCoro::Task<void> &toggle : toggles)
        EXPECT_NO_THROW(waitForTask(std::move(toggle)));
    EXPECT_THROW(waitForTask(std::move(slowPoll)), std::exception);

    ASSERT_TRUE(simulator.set(QStringLiteral("mode normal")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return records.rows.size() == 6; }, 10000)) << records.rows.size();
    const Row failed{QStringLiteral("Bipe"), QStringLiteral("Falha no evento"), true};
    EXPECT_EQ(records.rows, QList<Row>(6, failed));
    // The UPS finds its way back and never received a toggle.
    for (int i = 0; i < 100 && !ups->isConnected(); ++i)
        passTime(1);
    ASSERT_TRUE(ups->isConnected());
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("Q")));
    EXPECT_EQ(records.rows.size(), 6);

    // With the link back a toggle is written, then recorded as the state it set.
    records.rows.clear();
    waitForTask(mediator->executeEvent(beep));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records.rows.isEmpty(); }, 10000));
    EXPECT_FALSE(records.rows.first().isFailure);
}

TEST_F(EngineOnSimulatorTest, QuickTestFollowedThroughTheReadings)
{
    startMediator();
    ASSERT_TRUE(second());
    waitForTask(mediator->executeEvent(quick));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("T")));
    // The simulator's test runs ten of its own seconds; engine time moves a
    // second per reading meanwhile, so the engine sees a long enough test.
    for (int i = 0; i < 2000 && mediator->ongoingEvent(); ++i)
        ASSERT_TRUE(second());
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    EXPECT_EQ(notifier.types(), QList<EventType>{EventType::quickTestSuccess});
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Teste bateria (10s)"), QStringLiteral("Evento ok"), false}}));
    EXPECT_EQ(autonomy.rows, (QList<QPair<QString, QString>>{{QStringLiteral("Teste bateria (10s)"), QStringLiteral("00:00:10")}}));
}

TEST_F(EngineOnSimulatorTest, AutomaticShutdownOnAMainsFailure)
{
    waitForTask(storage->set(ShutdownObserverService::enabledKey, true));
    waitForTask(storage->set(ShutdownObserverService::awakeTimeKey, 2));
    waitForTask(storage->set(ShutdownObserverService::shutdownTimerKey, 3));
    waitForTask(storage->set(ShutdownObserverService::popupKey, 30));
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS(*placeholderUps());
    observer = std::make_unique<ShutdownObserverService>(*status, *storage, shutdownUPS, records, shutdownPC,
                                                         notifier, *clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return observer->isEnabled(); }, 5000));

    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(observer->isShutdownActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+2")}; }, 10000));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false}}));

    simulator.clearReceived();
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(second());
    EXPECT_EQ(notifier.events.first(), (Event{EventType::shutdownInitiated, QStringLiteral("1:30")}));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("S03")));

    // The mains return after the UPS command went out: the UPS is told to
    // keep its output on, and then the computer's shutdown is taken back.
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_FALSE(observer->isShutdownActive());
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("C")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls().size() == 2; }, 10000));
    EXPECT_EQ(shutdownLog.calls().last(), QStringLiteral("-c"));
    EXPECT_EQ(records.rows.last(), (Row{QStringLiteral("Shutdown"), QStringLiteral("Shutdown não executado"), false}));
    EXPECT_EQ(notifier.events.last(), (Event{EventType::shutdownSuspended, std::nullopt}));
    EXPECT_EQ(upsCommands(), (QStringList{QStringLiteral("S03"), QStringLiteral("C")}));

    // Long after the UPS's own delay, its output is still on.
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1000")));
    QTest::qWait(400);
    ASSERT_TRUE(simulator.set(QStringLiteral("timescale 1")));
    const QStringList fields = simulator.statusLine().split(QLatin1Char(' '));
    ASSERT_GE(fields.size(), 3);
    EXPECT_GT(fields[2].toDouble(), 100.0) << simulator.statusLine().toStdString();
}

TEST_F(EngineOnSimulatorTest, AutomaticShutdownFindsTheCommandOutsidePath)
{
    // A desktop user's PATH has no sbin folder: the command is found in the
    // fallback folder, and the UPS is switched off only after it.
    waitForTask(storage->set(ShutdownObserverService::enabledKey, true));
    waitForTask(storage->set(ShutdownObserverService::awakeTimeKey, 1));
    waitForTask(storage->set(ShutdownObserverService::shutdownTimerKey, 2));
    waitForTask(storage->set(ShutdownObserverService::popupKey, 30));
    ScopedPath path("/nonexistent");
    const SystemShutdownCommand command(30s, {ShutdownLog::standInFolder()});
    ShutdownPCEvent shutdownPC(command);
    ShutdownUPSEvent shutdownUPS(*placeholderUps(), command);
    observer = std::make_unique<ShutdownObserverService>(*status, *storage, shutdownUPS, records, shutdownPC,
                                                         notifier, *clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return observer->isEnabled(); }, 5000));

    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }, 10000));
    simulator.clearReceived();
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("S02")));
    EXPECT_FALSE(records.rows.isEmpty());
    EXPECT_EQ(records.rows.first(), (Row{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false}));
}

TEST_F(EngineOnSimulatorTest, CancelBeforeQuitReachesTheUpsThoughAStatusExchangeIsUnderWay)
{
    // What "Cancelar evento e Encerrar" does: the action's own cancel, then
    // the teardown at quit, which closes the port. This test owns the link.
    status.reset();
    ShutdownUPSEvent shutdownUPS(*placeholderUps());
    for (int press = 1; press <= 20; ++press) {
        SCOPED_TRACE(press);
        if (!ups) {
            ups = std::make_unique<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
            ASSERT_TRUE(QTest::qWaitFor([&] { return ups->isConnected(); }, 30000));
        }
        waitForTask(shutdownUPS.call());
        simulator.clearReceived();
        QCoro::Task<StatusModel> poll = ups->getStatus();
        QCoro::Task<void> cancel = shutdownUPS.cancel();
        ASSERT_NO_THROW(waitForTask(std::move(cancel), 15s));
        ups.reset();
        EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("C"), 1, 3000));
        EXPECT_TRUE(simulator.receivedCommands().contains(QStringLiteral("Q1")));
    }
}

TEST_F(EngineOnSimulatorTest, ATestWhoseUpsGoesAwayEndsAsUnknown)
{
    startMediator();
    ASSERT_TRUE(second());
    minutes.minutes = 1;
    waitForTask(mediator->executeEvent(minutes));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("T01")));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.unplug());

    // Engine time runs on without readings (the link finds the UPS gone at
    // its next polls): a minute past the test's end the run is over, its
    // result unknown.
    int seconds = 0;
    for (; seconds < 300 && mediator->ongoingEvent(); ++seconds) {
        clock->advance(1s);
        QTest::qWait(20);
    }
    EXPECT_FALSE(ups->isConnected());
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    EXPECT_GE(seconds, 60);
    EXPECT_EQ(notifier.types(), QList<EventType>{EventType::unknownTestResult});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !records.rows.isEmpty(); }, 5000));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Teste bateria (1m)"), QStringLiteral("Nenhum"), false}}));
    EXPECT_TRUE(autonomy.rows.isEmpty());
}

TEST_F(EngineOnSimulatorTest, ANegativeTemperatureIsAReadingAndRefusedRepliesAreNone)
{
    // Winter in an unheated room: every reply carries "-5.0".
    ASSERT_TRUE(simulator.set(QStringLiteral("set temperature -5")));
    startAutomaticShutdown(1, 1);
    ASSERT_TRUE(second());
    ASSERT_TRUE(status->lastStatus());
    EXPECT_EQ(status->lastStatus()->temperature, -5);

    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_EQ(status->lastStatus()->inputVoltage, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }, 10000));

    // Replies the link refuses (a temperature too wide for a reading):
    // nothing is published, and from the seventh the link is down and there
    // is no last reading, though the device still answers its
    // identification and is found again.
    QSignalSpy links(ups.get(), &UpsSerialService::connectionStateChanged);
    ASSERT_TRUE(simulator.set(QStringLiteral("set temperature 1000")));
    const int before = readings;
    simulator.clearReceived();
    // One more poll reaches the UPS (none does while the port is away).
    const auto refusedPoll = [&](int count) {
        for (int tries = 0; tries < 60; ++tries) {
            clock->advance(1s);
            if (simulator.waitForCommand(QStringLiteral("Q1"), count, 500))
                return true;
        }
        return false;
    };
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(refusedPoll(i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ups->isConnected(); }, 10000));
    ASSERT_TRUE(simulator.waitForCommand(QStringLiteral("I"), 1, 30000));
    for (int i = 8; i <= 10; ++i)
        ASSERT_TRUE(refusedPoll(i));
    EXPECT_EQ(readings, before);
    EXPECT_FALSE(status->lastStatus());
    EXPECT_FALSE(ups->isConnected());
    // (The spy, as the first listener, may also have heard the state it came to.)
    const auto lastLink = [&] { return !links.isEmpty() && links.last().value(0).toBool(); };
    const qsizetype down = links.count();
    ASSERT_GE(down, 1);
    EXPECT_FALSE(lastLink()) << "the link went down once, and stayed down";

    // A valid reply brings the link and the readings back.
    ASSERT_TRUE(simulator.set(QStringLiteral("set temperature -5")));
    ASSERT_TRUE(second());
    EXPECT_TRUE(ups->isConnected());
    EXPECT_EQ(links.count(), down + 1);
    EXPECT_TRUE(lastLink());
    EXPECT_EQ(status->lastStatus()->temperature, -5);
    EXPECT_EQ(shutdownLog.calls(), QStringList{QStringLiteral("+1")});
}

TEST_F(EngineOnSimulatorTest, TheUpsCommandLostWithTheLinkIsRecordedAndSentWhenItComesBack)
{
    startAutomaticShutdown(1, 1);
    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(second());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }, 10000));
    for (int i = 0; i < 19; ++i)
        ASSERT_TRUE(second());

    // Unplugged at +20 s; the UPS command falls due at +60 s with no link.
    ASSERT_TRUE(simulator.unplug());
    passTime(45);
    EXPECT_FALSE(ups->isConnected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return records.rows.size() == 2; }, 5000));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false},
                                        {QStringLiteral("Shutdown"), QStringLiteral("Falha no evento"), true}}));
    EXPECT_EQ(notifier.errors.size(), 1);
    passTime(55);
    EXPECT_EQ(records.rows.size(), 2) << "the failure is recorded once";
    EXPECT_TRUE(upsCommands().isEmpty());

    // Plugged in again at +120 s, the mains still failed: the command goes.
    simulator.clearReceived();
    ASSERT_TRUE(simulator.replug());
    for (int i = 0; i < 100 && !ups->isConnected(); ++i)
        passTime(1);
    ASSERT_TRUE(ups->isConnected()) << "the simulator was not found";
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("S01")));
    passTime(3);
    EXPECT_EQ(upsCommands(), QStringList{QStringLiteral("S01")});
    EXPECT_EQ(shutdownLog.calls(), QStringList{QStringLiteral("+1")});
    EXPECT_EQ(records.rows.size(), 2);
}

TEST_F(EngineOnSimulatorTest, ARestartDuringTheCountdownKeepsItsDeadline)
{
    // Two restarts while the mains stay failed: no second start, no second
    // `shutdown`, and the UPS command at the first deadline.
    startAutomaticShutdown(1, 1);
    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(second());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+1")}; }, 10000));
    for (int restart = 0; restart < 2; ++restart) {
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(second());
        restartObserver();
    }
    simulator.clearReceived();
    for (int i = 0; i < 18; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(upsCommands().isEmpty()) << "not before the deadline";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("S01")));
    EXPECT_TRUE(observer->isShutdownActive());
    EXPECT_EQ(shutdownLog.calls(), QStringList{QStringLiteral("+1")});
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false}}));

    // Once more after the command went: it is not sent twice.
    restartObserver();
    simulator.clearReceived();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(upsCommands().isEmpty());
    EXPECT_TRUE(observer->isShutdownActive());
}

TEST_F(EngineOnSimulatorTest, MainsBackWhileTheProgramWasDownTakeTheShutdownBack)
{
    startAutomaticShutdown(2, 1);
    ASSERT_TRUE(second());
    ASSERT_TRUE(simulator.set(QStringLiteral("mains fail")));
    ASSERT_TRUE(second());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls() == QStringList{QStringLiteral("+2")}; }, 10000));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(second());

    observer.reset();
    ASSERT_TRUE(simulator.set(QStringLiteral("mains return")));
    ASSERT_TRUE(second());
    restartObserver();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shutdownLog.calls().size() == 2; }, 10000));
    EXPECT_EQ(shutdownLog.calls(), (QStringList{QStringLiteral("+2"), QStringLiteral("-c")}));
    EXPECT_FALSE(observer->isShutdownActive());
    EXPECT_EQ(records.rows,
              (QList<Row>{{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false},
                          {QStringLiteral("Shutdown"), QStringLiteral("Shutdown não executado"), false},
                          {QStringLiteral("Atualização em tempo real"), QStringLiteral("Rede elétrica reestabelecida"),
                           false}}));
    EXPECT_EQ(notifier.types(), QList<EventType>{EventType::shutdownSuspended});

    // The deadline passes: nothing goes to the UPS, and a later restart
    // finds nothing to resume.
    simulator.clearReceived();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(second());
    restartObserver();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(second());
    EXPECT_TRUE(upsCommands().isEmpty());
    EXPECT_EQ(shutdownLog.calls().size(), 2);
    EXPECT_EQ(records.rows.size(), 3);
}
