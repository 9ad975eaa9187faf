/*
 * Runs the actions that shut down or restart the computer, the UPS or both, and checks their
 * start, countdown, cancellation and failures. An action that involves the computer runs the
 * shutdown command, whose arguments are read back from shutdownLog, and a UPS action adds its
 * command to ups.commands. A start is notified and recorded once the commands have gone out; a
 * failed one gives a failure record and an error message and frees the mediator. After a start the
 * action stays ongoing until its countdown ends or it is cancelled.
 */
#include "support/event_engine_fixture.h"
#include "support/scoped_path.h"

#include <gtest/gtest.h>

namespace {

using Row = RecordingSavingHandler::Row;

struct ShutdownActionsTest : ::testing::Test, EventEngine {
    void SetUp() override { start(); }

    struct Action {
        const char *name;
        ShutdownEvent *event;
        // Arguments of each run of the shutdown command, in order; empty for actions that concern
        // the UPS alone.
        QStringList shutdownCalls;
        QStringList upsCommands;
        EventType emitted;
        // Seconds the action stays ongoing: 60 for "S 1" and 120 for "S 1 R 1", the sum of its two
        // one-minute steps. Actions on the computer take 360, five minutes beyond the one of "+1",
        // before it counts as not having gone down.
        int countdown;
    };

    // The pointers lead to events owned by the fixture, so the list is valid for the length of one
    // test.
    std::vector<Action> actions()
    {
        return {
            {"Desligar PC", &shutdownPC, {QStringLiteral("+1")}, {}, EventType::shutdownPC, 360},
            {"Desligar UPS", &shutdownUPS, {}, {QStringLiteral("S 1")}, EventType::shutdownUPS, 60},
            {"Reiniciar UPS", &restartUPS, {}, {QStringLiteral("S 1 R 1")}, EventType::restartUPS, 120},
            // The UPS keeps its output one minute longer than the computer needs.
            {"Desligar PC + UPS", &shutdownPCAndUPS, {QStringLiteral("+1")}, {QStringLiteral("S 2")},
             EventType::shutdownPCandUPS, 360},
            {"Desligar PC + Reiniciar UPS", &shutdownPCAndRestartUPS, {QStringLiteral("+1")},
             {QStringLiteral("S 2 R 1")}, EventType::shutdownPCandRestartUPS, 360},
        };
    }

    void reset()
    {
        notifier.events.clear();
        notifier.errors.clear();
        records.rows.clear();
        ups.commands.clear();
        // With the log file gone, calls() gives an empty list, which the UPS actions rely on. The
        // connected and writeFails switches are not reset here; a test that changes them sets them
        // back itself.
        QFile::remove(shutdownLog.path());
    }
};

} // namespace

TEST_F(ShutdownActionsTest, StartedNotifiedAndCountedDown)
{
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.name);
        reset();
        execute(*a.event);
        // The commands finish asynchronously, and the notification shows that the start went
        // through. The checks below depend on this wait.
        EXPECT_TRUE(settle([&] { return !notifier.events.isEmpty(); }));
        EXPECT_EQ(shutdownLog.calls(), a.shutdownCalls);
        EXPECT_EQ(ups.commands, a.upsCommands);
        EXPECT_EQ(notifier.events, (QList<Event>{{a.emitted, std::nullopt}}));
        EXPECT_EQ(records.rows, (QList<Row>{{a.event->description(), QStringLiteral("Evento acionado"), false}}));
        EXPECT_EQ(mediator->ongoingEvent(), a.event);

        // Stops one second short of the end, so that the next second pins the countdown exactly,
        // for example 59 + 1 for "S 1".
        pass(a.countdown - 1, Reading::mains());
        EXPECT_EQ(mediator->ongoingEvent(), a.event);
        pass(1, Reading::mains());
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);

        // A computer still running well past its shutdown is a failure.
        if (a.event->shutsComputerDown()) {
            EXPECT_EQ(records.rows.last(), (Row{a.event->description(), QStringLiteral("Falha no evento"), true}));
            EXPECT_EQ(notifier.errors.size(), 1);
        } else {
            // The start record is the single one: an action on the UPS alone ends its countdown
            // without a verdict.
            EXPECT_EQ(records.rows.size(), 1);
            EXPECT_TRUE(notifier.errors.isEmpty());
        }
    }
}

TEST_F(ShutdownActionsTest, FailedShutdownCommandIsAFailureNotAStart)
{
    shutdownLog.setExitCode(1);
    for (const Action &a : actions()) {
        // Actions on the UPS alone never run the failing command, so its exit code cannot affect
        // them.
        if (!a.event->shutsComputerDown())
            continue;
        SCOPED_TRACE(a.name);
        reset();
        execute(*a.event);
        // Waits for the record, since a failed start sends no notification to wait for.
        EXPECT_TRUE(settle([&] { return !records.rows.isEmpty(); }));
        EXPECT_EQ(records.rows, (QList<Row>{{a.event->description(), QStringLiteral("Falha no evento"), true}}));
        EXPECT_EQ(notifier.errors.size(), 1);
        EXPECT_TRUE(notifier.events.isEmpty());
        // The UPS is left on when the computer cannot go down.
        EXPECT_TRUE(ups.commands.isEmpty());
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);
    }
}

TEST_F(ShutdownActionsTest, CancelTakesTheActionBack)
{
    struct Case {
        ShutdownEvent *event;
        QStringList shutdownCalls;
        QStringList upsCommands;
    };
    // A cancel goes to each side the action had started: "-c" to the computer, "C" to the UPS, or
    // both.
    const std::vector<Case> cases = {
        {&shutdownPC, {QStringLiteral("+1"), QStringLiteral("-c")}, {}},
        {&restartUPS, {}, {QStringLiteral("S 1 R 1"), QStringLiteral("C")}},
        {&shutdownPCAndUPS, {QStringLiteral("+1"), QStringLiteral("-c")}, {QStringLiteral("S 2"), QStringLiteral("C")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event->description().toStdString());
        reset();
        execute(*c.event);
        EXPECT_TRUE(settle([&] { return !notifier.events.isEmpty(); }));
        pass(5, Reading::mains());
        mediator->cancelLastEvent();
        // Compares whole lists, so a cancel sent twice or to the wrong side shows as well as a
        // missing one.
        EXPECT_TRUE(settle([&] { return ups.commands == c.upsCommands && shutdownLog.calls() == c.shutdownCalls; }));
        EXPECT_EQ(notifier.events.last(), (Event{EventType::shutdownCanceled, c.event->description()}));
        EXPECT_EQ(records.rows.last(), (Row{c.event->description(), QStringLiteral("Evento cancelado"), false}));
        pass(1, Reading::mains());
        EXPECT_EQ(mediator->ongoingEvent(), nullptr);
        // Runs past the longest countdown of 360 s. A countdown still alive after the cancel would
        // add a third record or an error about the computer not going down.
        pass(400, Reading::mains());
        EXPECT_EQ(records.rows.size(), 2);
        EXPECT_TRUE(notifier.errors.isEmpty());
    }
}

TEST_F(ShutdownActionsTest, ComputerShutdownAfterAnAutomaticOneStillUsesOneMinute)
{
    // Uses the same event instance with five minutes. That value must hold for this one call and
    // not carry over to the execute() that follows.
    waitForTask(shutdownPC.callWithMinutes(5));
    execute(shutdownPC);
    EXPECT_TRUE(settle([&] { return shutdownLog.calls().size() == 2; }));
    EXPECT_EQ(shutdownLog.calls(), (QStringList{QStringLiteral("+5"), QStringLiteral("+1")}));
}

TEST_F(ShutdownActionsTest, UpsCommandThatNeverWentOutIsAFailureNotAStart)
{
    struct Way {
        const char *name;
        bool connected;
        bool writeFails;
    };
    for (const Way way : {Way{"no UPS connected", false, false}, Way{"the write failed", true, true}}) {
        for (const Action &a : actions()) {
            // Skips the action that sends nothing to the UPS and so cannot fail this way.
            if (a.upsCommands.isEmpty())
                continue;
            SCOPED_TRACE(std::string(way.name) + ": " + a.name);
            reset();
            ups.connected = way.connected;
            ups.writeFails = way.writeFails;
            execute(*a.event);
            EXPECT_TRUE(settle([&] { return !records.rows.isEmpty(); }));
            EXPECT_EQ(records.rows, (QList<Row>{{a.event->description(), QStringLiteral("Falha no evento"), true}}));
            EXPECT_EQ(notifier.errors, QStringList{QStringLiteral("O evento %1 não foi executado: o comando não chegou "
                                                                  "ao UPS.")
                                                       .arg(a.event->description())});
            EXPECT_TRUE(notifier.events.isEmpty());
            EXPECT_EQ(mediator->ongoingEvent(), nullptr);
            // The actions are free again.
            pass(1, Reading::mains());
            // Restores the UPS, which reset() does not do, before trying a new action.
            ups.connected = true;
            ups.writeFails = false;
            ASSERT_NO_THROW(execute(shutdownUPS));
            // execute() does not throw on a refusal either, so being the ongoing event is what
            // proves that the action was accepted.
            EXPECT_EQ(mediator->ongoingEvent(), &shutdownUPS);
            mediator->cancelLastEvent();
            pass(1, Reading::mains());
        }
    }
}

TEST_F(ShutdownActionsTest, MissingShutdownCommandIsAFailureNotAnError)
{
    // No `shutdown` anywhere: the run fails as a failed run, in Portuguese.
    ScopedPath path("/nonexistent");
    // An empty directory as the list of places to search, together with the PATH set above, leaves
    // no shutdown program to be found.
    QTemporaryDir empty;
    ShutdownPCEvent lonely(SystemShutdownCommand(std::chrono::seconds(30), {empty.path()}));
    // A program that cannot be found must not surface as an exception; it takes the same path as
    // one that exits with an error, ending in a failure record and a message.
    ASSERT_NO_THROW(execute(lonely));
    EXPECT_TRUE(settle([&] { return !records.rows.isEmpty(); }));
    EXPECT_EQ(records.rows, (QList<Row>{{QStringLiteral("Desligar PC"), QStringLiteral("Falha no evento"), true}}));
    EXPECT_EQ(notifier.errors, QStringList{QStringLiteral("O evento Desligar PC não foi executado: o comando de "
                                                          "desligamento do computador falhou.")});
    EXPECT_EQ(mediator->ongoingEvent(), nullptr);
}
