// The event engine with its real record writers over a database file and the
// real notification dispatch: what each action, tracker, observer and the
// automatic shutdown leaves in the database and hands to the in-app channel.

#include "app/core/data/services/autonomy_test/add_autonomy_test_to_database_service.h"
#include "app/core/data/services/autonomy_tests/implements/autonomy_tests_handler_service_impl.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/event_mediator/implements/events_and_failures_saving_handler_service_impl.h"
#include "app/core/data/services/notifiers/notification_outcome_notifier.h"
#include "app/core/data/services/event_tracking/shutdown_tracking_service.h"
#include "app/core/data/services/event_tracking/test_tracking_service.h"
#include "app/core/data/services/events_and_failures/add_events_and_failures_to_database_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/notifiers/app_notifier.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/notification_mediator.h"
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/core/data/services/run_event/low_battery_test_event.h"
#include "app/core/data/services/run_event/minutes_test_event.h"
#include "app/core/data/services/run_event/quick_test_event.h"
#include "app/core/data/services/run_event/restart_ups_event.h"
#include "app/core/data/services/run_event/shutdown_pc_event.h"
#include "app/core/data/services/run_event/shutdown_ups_event.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/status_observer/events_and_failures_observer_service.h"
#include "app/core/data/services/status_observer/shutdown_observer_service.h"
#include "support/fake_battery_charge_service.h"
#include "support/fake_status_service.h"
#include "support/fake_ups_serial_service.h"
#include "support/manual_timekeeper.h"
#include "support/memory_storage.h"
#include "support/shutdown_log.h"
#include "support/status_readings.h"
#include "support/temporary_database.h"
#include "support/wait_for_task.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One stored event as the tests compare it. The defaulted equality covers the three fields, so a
// right text with the wrong failure flag still fails.
struct EventRow {
    QString event;
    QString alert;
    bool failure;
    bool operator==(const EventRow &) const = default;
};

// Lets a failed comparison print the row's texts instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const EventRow &row)
{
    return os << '(' << row.event.toStdString() << " / " << row.alert.toStdString() << " / "
              << (row.failure ? "failure" : "ok") << ')';
}

using AutonomyRow = QPair<QString, QString>;

const QString quickText = QStringLiteral("Teste bateria (10s)");
// The description carried by the events observer's rows; rows of an action carry the action's own
// text.
const QString live = QStringLiteral("Atualização em tempo real");

// Everything the engine needs, the writers and the dispatch real, the UPS and
// its readings scripted, time driven by hand.
struct Engine {
    // The order of the members matters. Later ones are built from those above them: the writers
    // need db, the dispatch needs its configurations and app, and the spies need the objects they
    // watch. Destruction runs backwards, so the mediator and the observers go first and do not
    // outlive the services they were given.
    TemporaryDatabase db;
    ShutdownLog shutdownLog;
    ManualTimekeeper clock;
    FakeStatusService status;
    FakeUpsSerialService ups;
    FakeBatteryChargeService charge;
    QTemporaryDir dir;
    SharedPreferencesStorage storage{dir.filePath(QStringLiteral("prefs.json"))};

    AddEventsAndFailuresToDatabaseService eventsInsert{*db.service};
    AddAutonomyTestToDatabaseService autonomyInsert{*db.service};
    EventsAndFailuresSavingHandlerServiceImpl records{eventsInsert};
    AutonomyTestsHandlerServiceImpl autonomy{autonomyInsert};

    // No channel is enabled in these stores, so only the in-app one is served.
    MemoryStorage channelPrefs;
    MemoryStorage channelSecrets;
    EmailNotifierConfiguration emailConfig{channelPrefs};
    TelegramNotifierConfiguration telegramConfig{channelPrefs};
    OberixNotificationConfiguration oberixConfig{channelSecrets};
    AppNotifier app;
    NotificationMediator dispatch{emailConfig, telegramConfig, oberixConfig, {}, app};
    NotificationOutcomeNotifier notifier{dispatch, app};
    QSignalSpy notified{&app, &AppNotifier::eventSent};
    QSignalSpy errors{&app, &AppNotifier::errorAdded};
    QSignalSpy published{&autonomy, &AutonomyTestsHandlerService::stored};

    QuickTestEvent quick{ups};
    MinutesTestEvent minutes{ups};
    LowBatteryTestEvent lowBattery{ups};
    ShutdownPCEvent shutdownPC;
    ShutdownUPSEvent shutdownUPS{ups};
    RestartUPSEvent restartUPS{ups};
    ToggleBeepEvent beep{ups, status};

    TestTrackingService testTracking{status, autonomy, charge, clock};
    ShutdownTrackingService shutdownTracking{clock};
    // Empty until startMediator or startObservers is called, so a test can run just the half it
    // needs.
    std::unique_ptr<EventMediator> mediator;
    std::unique_ptr<EventsAndFailuresObserverService> eventsObserver;
    std::unique_ptr<ShutdownObserverService> shutdownObserver;

    Engine()
    {
        charge.estimate = 80;
        // The dispatch may take up its notifiers after construction; waiting here keeps a test
        // from sending an event before one is active. EXPECT is used because ASSERT returns from
        // the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !dispatch.activeNotifiers().isEmpty(); }, 10000))
            << "no notifier became active";
    }

    // A shutdown command still running might finish after the members it reports to are gone, so
    // the destructor waits for it first.
    ~Engine()
    {
        if (shutdownObserver)
            settle([this] { return !shutdownObserver->isCommandRunning(); });
    }

    // Builds the mediator over the trackers and the record writer, then waits until it has
    // resumed, so that execute is not called while it is still starting.
    void startMediator()
    {
        mediator = std::make_unique<EventMediator>(testTracking, shutdownTracking, records, status, notifier, storage,
                                                   EventMediator::TestEvents{quick, minutes, lowBattery}, clock);
        EXPECT_TRUE(QTest::qWaitFor([this] { return mediator->isResumed(); }, 10000)) << "the mediator never resumed";
    }

    // The observers subscribe in the core's order: events first, then the shutdown.
    void startObservers()
    {
        eventsObserver = std::make_unique<EventsAndFailuresObserverService>(records, status, charge, notifier);
        shutdownObserver = std::make_unique<ShutdownObserverService>(status, storage, shutdownUPS, records, shutdownPC,
                                                                     notifier, clock);
        // Only a bound: with the automatic shutdown off it never turns on.
        (void)QTest::qWaitFor([this] { return shutdownObserver->isEnabled(); }, 2000);
    }

    // Needs startMediator first, since mediator is null until then. Returns once the event's task
    // has finished; an exception from it fails the test.
    void execute(BaseEvent &event) { waitForTask(mediator->executeEvent(event)); }

    // `seconds` of readings as the poll would have them: kept as the last one
    // and published (the observers and the test tracker hear of each).
    void pass(int seconds, const StatusModel &reading, bool publish = true)
    {
        for (int i = 0; i < seconds; ++i) {
            // Time moves before the reading goes out, so whatever the clock sets off in this
            // second runs ahead of it, and processEvents then lets queued work run before the next
            // second.
            clock.advance(std::chrono::seconds(1));
            if (publish)
                status.publish(reading);
            else
                status.setLast(reading);
            QCoreApplication::processEvents();
        }
    }

    bool settle(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }

    // Ordered by id, so rows come back in the order they were inserted and a test can check the
    // sequence as well as the content.
    QList<EventRow> eventRows()
    {
        QList<EventRow> rows;
        for (const SqlRow &r : db.query(QStringLiteral(
                 "SELECT event_description, alert_description, is_failure FROM events_and_failures ORDER BY id")))
            rows.append({r.value("event_description").toString(), r.value("alert_description").toString(),
                         r.value("is_failure").toBool()});
        return rows;
    }

    QList<AutonomyRow> autonomyRows()
    {
        QList<AutonomyRow> rows;
        for (const SqlRow &r : db.query(QStringLiteral("SELECT test_performed, duration FROM autonomy_tests ORDER BY id")))
            rows.append({r.value("test_performed").toString(), r.value("duration").toString()});
        return rows;
    }

    QList<Event> events() const
    {
        QList<Event> result;
        for (const QList<QVariant> &args : notified)
            result.append(args.first().value<Event>());
        return result;
    }

    // Waits until the database and the in-app channel hold at least what is expected.
    void settleOn(qsizetype eventRows_, qsizetype autonomyRows_, qsizetype notifications)
    {
        // At least, not exactly: a surplus row then ends the wait and is caught by the caller's
        // comparison. A timeout is not reported here either; the missing row shows up in that same
        // comparison.
        settle([&] {
            return eventRows().size() >= eventRows_ && autonomyRows().size() >= autonomyRows_
                && notified.size() >= notifications;
        });
        // Anything more that was going to come has come by now.
        QTest::qWait(50);
    }

    // A mains reading with the test bit set, which is how the UPS shows that a battery test is
    // running.
    static StatusModel testing() { return Reading::withBits(Reading::mains(), StatusModel::TestBit); }
};

// One action with the steps that drive it and the traces it should leave: stored rows, stored test
// durations, in-app events and the number of in-app errors. shutdownExit is the exit code given to
// the logged shutdown command.
struct Case {
    const char *name;
    std::function<void(Engine &)> run;
    QList<EventRow> rows;
    QList<AutonomyRow> autonomy;
    QList<Event> events;
    int errors = 0;
    int shutdownExit = 0;
};

std::vector<Case> actionCases()
{
    const QString minutesText = QStringLiteral("Teste bateria (5m)");
    const QString lowText = QStringLiteral("Teste bateria (autonomia baixa)");
    const QString pcText = QStringLiteral("Desligar PC");
    return {
        {"quick test, success",
         [](Engine &e) {
             e.execute(e.quick);
             // Twelve seconds with the test bit count as a full quick test, and the stored
             // duration is ten seconds, not twelve. The mains readings then show the bit cleared.
             e.pass(12, Engine::testing());
             e.pass(3, Reading::mains());
         },
         {{quickText, QStringLiteral("Evento ok"), false}},
         {{quickText, QStringLiteral("00:00:10")}},
         {{EventType::quickTestSuccess, std::nullopt}}},
        {"quick test, failure",
         [](Engine &e) {
             e.execute(e.quick);
             // Five seconds are too short for the ten-second test, so it fails and leaves no
             // duration behind.
             e.pass(5, Engine::testing());
             e.pass(3, Reading::mains());
         },
         {{quickText, QStringLiteral("Falha no evento"), true}},
         {},
         {{EventType::quickTestFailed, std::nullopt}}},
        {"quick test, unknown",
         [](Engine &e) {
             e.execute(e.quick);
             // The test bit is never seen, so nothing shows that the test began: the result is
             // unknown, which is stored without the failure flag.
             e.pass(4, Reading::mains());
         },
         {{quickText, QStringLiteral("Nenhum"), false}},
         {},
         {{EventType::unknownTestResult, quickText}}},
        {"quick test, cancelled",
         [](Engine &e) {
             e.execute(e.quick);
             e.pass(4, Engine::testing());
             // Cancelled while the bit is still set. The mains readings that follow must not turn
             // it into a failure as well, which the single expected row checks.
             e.mediator->cancelLastEvent();
             e.pass(3, Reading::mains());
         },
         {{quickText, QStringLiteral("Evento cancelado"), false}},
         {},
         {{EventType::quickTestCanceled, std::nullopt}}},
        {"minutes test, success",
         [](Engine &e) {
             e.minutes.minutes = 5;
             e.execute(e.minutes);
             e.pass(5 * 60, Engine::testing());
             e.pass(3, Reading::mains());
         },
         {{minutesText, QStringLiteral("Evento ok"), false}},
         {{minutesText, QStringLiteral("00:05:00")}},
         {{EventType::testSuccess, QStringLiteral("5")}}},
        {"minutes test, cancelled",
         [](Engine &e) {
             e.minutes.minutes = 5;
             e.execute(e.minutes);
             e.pass(30, Engine::testing());
             e.mediator->cancelLastEvent();
             e.pass(3, Reading::mains());
         },
         {{minutesText, QStringLiteral("Evento cancelado"), false}},
         {},
         {{EventType::testCanceled, QStringLiteral("5")}}},
        {"low-battery test, success",
         [](Engine &e) {
             e.execute(e.lowBattery);
             e.pass(20 * 60, Engine::testing());
             // The estimate drops from 80 to 9.5 before the test bit clears, so the test ends on a
             // low charge. The clock has then run 1200 seconds, and the stored 00:20:02 is 1202
             // seconds, so the duration runs on into the three mains readings.
             e.charge.estimate = 9.5;
             e.pass(3, Reading::mains());
         },
         {{lowText, QStringLiteral("Evento ok"), false}},
         {{lowText, QStringLiteral("00:20:02")}},
         {{EventType::lowBatteryTestSuccess, std::nullopt}}},
        {"blocked while a test runs",
         [](Engine &e) {
             e.minutes.minutes = 5;
             e.execute(e.minutes);
             e.pass(10, Engine::testing());
             // The quick test is refused while the minutes test runs, and its failure row is
             // stored ahead of the other. It does not become the last event: the cancel below
             // still acts on the minutes test.
             e.execute(e.quick);
             e.mediator->cancelLastEvent();
             e.pass(3, Reading::mains());
         },
         {{quickText, QStringLiteral("Evento não executado"), true},
          {minutesText, QStringLiteral("Evento cancelado"), false}},
         {},
         {{EventType::blockedEvent, QStringLiteral("Teste bateria (10s) agendado para data 5/3/2025 e horário 14:07")},
          {EventType::testCanceled, QStringLiteral("5")}}},
        {"computer shutdown, started and cancelled",
         [](Engine &e) {
             e.execute(e.shutdownPC);
             // The command has run once its start is stored, not once the stand-in logged it.
             e.settle([&] { return e.shutdownLog.calls().size() == 1 && e.eventRows().size() == 1; });
             e.pass(5, Reading::mains());
             e.mediator->cancelLastEvent();
             // Cancelling runs a second command, so the log has to reach two entries before the
             // clock moves on.
             e.settle([&] { return e.shutdownLog.calls().size() == 2; });
             e.pass(2, Reading::mains());
         },
         {{pcText, QStringLiteral("Evento acionado"), false}, {pcText, QStringLiteral("Evento cancelado"), false}},
         {},
         {{EventType::shutdownPC, std::nullopt}, {EventType::shutdownCanceled, pcText}}},
        {"computer shutdown, command fails",
         [](Engine &e) {
             // The command runs and is logged but exits with 1. The outcome is a failure row and
             // one in-app error, with no shutdownPC event.
             e.execute(e.shutdownPC);
             e.settle([&] { return e.shutdownLog.calls().size() == 1; });
             e.pass(2, Reading::mains());
         },
         {{pcText, QStringLiteral("Falha no evento"), true}},
         {},
         {},
         1,
         1},
        {"UPS shutdown, counted down",
         [](Engine &e) {
             e.shutdownUPS.minutes = 1;
             e.execute(e.shutdownUPS);
             // One second past the 60-second countdown, so the event is over by the time the test
             // checks that nothing is ongoing.
             e.pass(61, Reading::mains());
         },
         {{QStringLiteral("Desligar UPS"), QStringLiteral("Evento acionado"), false}},
         {},
         {{EventType::shutdownUPS, std::nullopt}}},
        {"beeper, no notification",
         [](Engine &e) {
             // Kept without publishing: the toggle needs a last reading to start from, and no
             // tracker has to hear of it.
             e.status.setLast(Reading::mains());
             e.execute(e.beep);
         },
         {{QStringLiteral("Bipe"), QStringLiteral("Desativo"), false}},
         {},
         {}},
    };
}

} // namespace

TEST(EventEngineDatabase, EveryActionOutcomeIsStoredAndNotified)
{
    for (const Case &c : actionCases()) {
        SCOPED_TRACE(c.name);
        // A new engine for each case gives it an empty database, unused spies and its own clock,
        // so rows and counts start from zero.
        Engine e;
        e.shutdownLog.setExitCode(c.shutdownExit);
        e.startMediator();
        c.run(e);
        e.settleOn(c.rows.size(), c.autonomy.size(), c.events.size());
        EXPECT_EQ(e.eventRows(), c.rows);
        EXPECT_EQ(e.autonomyRows(), c.autonomy);
        EXPECT_EQ(e.events(), c.events);
        EXPECT_EQ(e.errors.size(), c.errors);
        // The autonomy-test list hears of every stored result.
        EXPECT_EQ(e.published.size(), c.autonomy.size());
        // Whatever the outcome, the event must be released, or later ones would be blocked.
        EXPECT_EQ(e.mediator->ongoingEvent(), nullptr);
    }
}

TEST(EventEngineDatabase, ObserverRecordsEachDangerOnceUntilBackToNormal)
{
    Engine e;
    e.startObservers();
    // Three readings at 95 % make one record. The 60 % readings end the danger, so the next 95 %
    // counts as a new one: seven readings, two rows.
    e.pass(3, Reading::mains(95), true);
    e.pass(3, Reading::mains(60), true);
    e.pass(1, Reading::mains(95), true);
    e.settleOn(2, 0, 2);
    EXPECT_EQ(e.eventRows(), (QList<EventRow>{{live, QStringLiteral("Potência de saída (95%)"), true},
                                         {live, QStringLiteral("Potência de saída (95%)"), true}}));
    EXPECT_EQ(e.events(), (QList<Event>{{EventType::power, QStringLiteral("95")}, {EventType::power, QStringLiteral("95")}}));
}

TEST(EventEngineDatabase, AutomaticShutdownStartsWarnsShutsTheUpsDownOrIsSuspended)
{
    const EventRow failure{live, QStringLiteral("Falha na rede elétrica"), true};
    const EventRow started{QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false};
    const EventRow back{live, QStringLiteral("Rede elétrica reestabelecida"), false};
    const EventRow suspended{QStringLiteral("Shutdown"), QStringLiteral("Shutdown não executado"), false};

    for (bool mainsReturn : {false, true}) {
        SCOPED_TRACE(mainsReturn ? "suspended" : "carried out");
        Engine e;
        // Stored before the observers are built, because startObservers waits for the shutdown to
        // turn on from these settings.
        waitForTask(e.storage.set(ShutdownObserverService::enabledKey, true));
        waitForTask(e.storage.set(ShutdownObserverService::awakeTimeKey, 5));
        waitForTask(e.storage.set(ShutdownObserverService::shutdownTimerKey, 2));
        waitForTask(e.storage.set(ShutdownObserverService::popupKey, 30));
        e.startObservers();

        e.pass(1, Reading::battery(), true);
        // The awake time of 5 shows up as the +5 of the command. Time moves on only after that
        // command is logged, or the cancel below might overtake it.
        EXPECT_TRUE(e.settle([&] { return e.shutdownLog.calls() == QStringList{QStringLiteral("+5")}; }));
        e.pass(30, Reading::battery(), true);
        if (mainsReturn) {
            e.pass(1, Reading::mains(), true);
            EXPECT_TRUE(e.settle([&] { return e.shutdownLog.calls().size() == 2; }));
            EXPECT_EQ(e.shutdownLog.calls().last(), QStringLiteral("-c"));
            // Ten minutes is twice the five-minute wait, so a UPS command that survived the cancel
            // would have gone out by now.
            e.pass(600, Reading::mains(), true);
            EXPECT_TRUE(e.ups.commands.isEmpty());
        } else {
            // 30 and 270 seconds make the five minutes after the first battery reading; the UPS is
            // then sent its shutdown command with the timer value 2.
            e.pass(270, Reading::battery(), true);
            EXPECT_EQ(e.ups.commands, QStringList{QStringLiteral("S 2")});
        }

        const QList<EventRow> rows = mainsReturn ? QList<EventRow>{failure, started, back, suspended} : QList<EventRow>{failure, started};
        e.settleOn(rows.size(), 0, 0);
        // The input and frequency events are recorded too; the in-app channel leaves them out.
        QList<EventRow> stored = e.eventRows();
        stored.removeIf([](const EventRow &r) { return r.event == live && r.alert.startsWith(QStringLiteral("Tensão")); });
        stored.removeIf([](const EventRow &r) { return r.event == live && r.alert.startsWith(QStringLiteral("Frequência")); });
        // The two observers write and notify side by side: only each one's own order is fixed.
        EXPECT_THAT(stored, ::testing::UnorderedElementsAreArray(rows));

        QList<EventType> types;
        for (const Event &ev : e.events())
            types.append(ev.type);
        const QList<EventType> expected = mainsReturn
            ? QList<EventType>{EventType::gridFailure, EventType::shutdownInitiated, EventType::gridReestablished,
                               EventType::shutdownSuspended}
            : QList<EventType>{EventType::gridFailure, EventType::shutdownInitiated};
        // The matcher ignores order but not number, so a repeated or extra event fails.
        EXPECT_THAT(types, ::testing::UnorderedElementsAreArray(expected));
        EXPECT_EQ(e.errors.size(), 0);
    }
}

TEST(EventEngineDatabase, OutcomeNotifierReportsFailuresInApp)
{
    Engine e;
    e.notifier.reportError(std::make_exception_ptr(std::runtime_error("shutdown failed")));
    // wait counts signals that arrive from here on, so the report has to come through the event
    // loop and not from inside reportError.
    ASSERT_TRUE(e.errors.wait(5000));
    try {
        // Rethrowing is the way to read an exception_ptr; a type not derived from runtime_error
        // would escape the catch and fail the test.
        std::rethrow_exception(e.errors.first().first().value<std::exception_ptr>());
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "shutdown failed");
    }
}
