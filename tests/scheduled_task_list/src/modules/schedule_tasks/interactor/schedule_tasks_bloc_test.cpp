/*
 * Runs the scheduling bloc on a controlled clock against a simulated UPS and a database, and
 * compares the states it emits with the commands, rows and jobs that result. An immediate action
 * goes from confirmation, sometimes by way of an alert, to the mediator and on to the UPS; a
 * scheduled one becomes a row and then a job under the same id. The tests also cover the refusals,
 * the replacing of a task at a taken minute, and the cases where storing and registering come
 * apart. The fixture's start has to run before events are sent.
 */
#include "scheduled_task_list/src/modules/schedule_tasks/interactor/schedule_tasks_bloc.h"

#include "scheduled_task_list/src/modules/schedule_tasks/data/services/delete_scheduled_task_service_impl.h"
#include "scheduled_task_list/src/modules/schedule_tasks/data/services/update_scheduled_task_by_date_service_impl.h"
#include "support/database_hold.h"
#include "support/task_bloc_rig.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// An immediate action carries neither date nor time; only the minutes test needs the last value.
TaskValues now(ScheduleEvent event, std::optional<int> minutes = std::nullopt)
{
    return {event, ScheduleFrequency::immediately, std::nullopt, std::nullopt, minutes};
}

// The date may be left out, as the daily tasks here do; the bloc then works it out from the clock.
TaskValues scheduled(ScheduleEvent event, ScheduleFrequency frequency, std::optional<QDate> date, QTime time,
                     std::optional<int> minutes = std::nullopt)
{
    return {event, frequency, date, time, minutes};
}

// The task scheduler, when asked to, fails to register a job after the row
// was stored (as it would for a task it cannot time).
class FailingScheduleTasksService : public ScheduleTasksService
{
public:
    // Only a reference is kept, so the real service has to outlive this wrapper.
    explicit FailingScheduleTasksService(ScheduleTasksService &real) : m_real(real) {}
    void call(const TaskModel &task, std::optional<int> minutes) override
    {
        // Throws before the real service is reached, so a failed call leaves no job behind. The
        // flag is read on each call, which lets a test set it after the bloc has been built.
        if (failing)
            throw std::runtime_error("no job for this task");
        m_real.call(task, minutes);
    }
    // Rescheduling and cancelling pass through whatever the flag says; only the first registration
    // can be made to fail.
    void reschedule(const TaskModel &task, std::optional<int> minutes) override { m_real.reschedule(task, minutes); }
    QCoro::Task<void> cancelTask(int id) override { return m_real.cancelTask(id); }
    bool failing = false;

private:
    ScheduleTasksService &m_real;
};

class ScheduleTasksBlocTest : public TaskBlocRig<ScheduleTasksBloc, ScheduleTasksState>
{
protected:
    // The default time is ten seconds before 14:09, so a task for that minute is still ahead but
    // close.
    void start(const QDateTime &time = at(2026, 3, 5, 14, 8, 50))
    {
        startAt(time);
        // A fatal failure inside startAt only leaves startAt. Checking for it here stops the setup
        // before the services below are dereferenced.
        ASSERT_FALSE(HasFatalFailure());
        failing = std::make_unique<FailingScheduleTasksService>(*tasks);
        // The bloc gets pointers that do not own the fixture's services, so those must stay alive
        // while it works. The designated initialisers have to keep the order in which Services
        // declares its members.
        watch(std::make_shared<ScheduleTasksBloc>(ScheduleTasksBloc::Services{
            .addTask = unowned(*adding),
            .scheduler = unowned<ScheduleTasksService>(*failing),
            .shutdownObserver = unowned(*observer),
            .actions = ScheduleTaskActions{unowned(*quick), unowned(*minutes), unowned(*lowBattery),
                                           unowned(shutdownPC), unowned(*shutdownUPS), unowned(*restartUPS),
                                           unowned(*shutdownPCAndUPS), unowned(*shutdownPCAndRestartUPS),
                                           unowned(*beep)},
            .mediator = unowned(*mediator),
            .batteryCharge = unowned<BatteryChargeService>(charge),
            .updateByDate = std::make_shared<UpdateScheduledTaskByDateServiceImpl>(*db.service),
            .deleteTask = std::make_shared<DeleteScheduledTaskServiceImpl>(*db.service),
            .clock = unowned<Timekeeper>(*clock),
        }));
    }

    // Gives the text of whichever error state came last, or an empty string when the last state is
    // neither of the two. That makes it usable in failure output after a success as well.
    QString lastMessage() const
    {
        if (auto *e = last<ScheduleEventErrorState>())
            return e->message;
        if (auto *e = last<ErrorAddScheduleTasksState>())
            return e->message;
        return {};
    }

    // Waits until the running action is over (the UPS's test bit cleared).
    void cancelRunning()
    {
        // Cancelling with nothing running gives an error state instead of CancelingTaskState, so
        // the cancel is sent only if the mediator still has an event.
        if (mediator->ongoingEvent()) {
            ASSERT_TRUE(send<RunEvent>(1, ScheduleEvent::cancel));
            EXPECT_NE(last<CancelingTaskState>(), nullptr);
        }
        ASSERT_TRUE(waitUntil([&] { return !mediator->ongoingEvent(); }));
    }

    // Owns the wrapper that the bloc merely points to. Its name matches the flag inside it, hence
    // failing->failing in the test that uses it.
    std::unique_ptr<FailingScheduleTasksService> failing;
};

TEST_F(ScheduleTasksBlocTest, EveryActionFirstPassesTheWarning)
{
    start();
    // One test, one beeper action and one shutdown stand for the kinds of event. The pressed
    // button yields only the warning state, with the values handed back unchanged for the later
    // confirmation.
    for (const ScheduleEvent event : {ScheduleEvent::quickTest, ScheduleEvent::enableBeep, ScheduleEvent::shutdownPC}) {
        const TaskValues values = now(event);
        ASSERT_TRUE(send<ScheduleTaskButtonPressedEvent>(1, values));
        const auto *prevent = last<PreventScheduledTaskState>();
        ASSERT_NE(prevent, nullptr);
        EXPECT_EQ(prevent->values, values);
    }
    ASSERT_TRUE(send<ShowInfosEvent>(1));
    EXPECT_NE(last<PresentInfosState>(), nullptr);
}

TEST_F(ScheduleTasksBlocTest, ImmediateActionsReachTheUpsThroughTheMediator)
{
    start();
    struct Case {
        ScheduleEvent event;
        std::optional<int> minutes;
        QString command;
        bool alertFirst;
    };
    // Each command is the exact text the UPS must receive; 7 minutes are padded to two digits,
    // "T07". The last column marks the actions that stop at an alert before they run.
    const std::vector<Case> cases = {
        {ScheduleEvent::quickTest, std::nullopt, QStringLiteral("T"), false},
        {ScheduleEvent::minutesTest, 7, QStringLiteral("T07"), false},
        {ScheduleEvent::lowBatteryTest, std::nullopt, QStringLiteral("TL"), true},
        {ScheduleEvent::disableBeep, std::nullopt, QStringLiteral("Q"), false},
        {ScheduleEvent::shutdownPCAndNobreak, std::nullopt, QStringLiteral("S02"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(c.event, c.minutes)));
        if (c.alertFirst) {
            const auto *alert = last<PresentAlertState>();
            ASSERT_NE(alert, nullptr) << lastName().toStdString();
            EXPECT_EQ(alert->event, c.event);
            EXPECT_EQ(alert->alert, c.event == ScheduleEvent::lowBatteryTest ? ScheduleTaskAlerts::lowBatteryTestAlert
                                                                            : ScheduleTaskAlerts::shutdownAlert);
            // The page runs what the accepted alert gives back.
            ASSERT_TRUE(send<RunEvent>(1, c.event, c.minutes));
        }
        ASSERT_NE(last<RunningTaskState>(), nullptr) << lastName().toStdString();
        EXPECT_TRUE(simulator.waitForCommand(c.command)) << simulator.receivedCommands().join(' ').toStdString();
        ASSERT_TRUE(second());
        // Without this the next case would be refused because another action is still running.
        cancelRunning();
        ASSERT_TRUE(second());
    }
    EXPECT_EQ(minutes->minutes, 7);
    // The computer's shutdown went to the recording stand-in, then was taken back.
    EXPECT_TRUE(waitUntil([&] { return shutdownLog.calls().contains(QStringLiteral("+1")); }));
}

TEST_F(ScheduleTasksBlocTest, ImmediateActionsAreRefusedWhileAnotherRunsOrAnAutomaticShutdownIsActive)
{
    start();
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::quickTest)));
    ASSERT_NE(last<RunningTaskState>(), nullptr);
    // The refusal depends on an action being under way, so the test goes on only when the mediator
    // reports one.
    ASSERT_TRUE(waitUntil([&] { return mediator->ongoingEvent() != nullptr; }));

    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::shutdownPC)));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::otherRunningText);
    // The beeper actions are exempt.
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::disableBeep)));
    EXPECT_NE(last<RunningTaskState>(), nullptr);
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
    // Clears the running test, so that the next refusal can come only from the automatic shutdown.
    cancelRunning();

    ASSERT_TRUE(startAutomaticShutdown());
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::minutesTest, 5)));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::shutdownActiveText);
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::enableBeep)));
    EXPECT_NE(last<RunningTaskState>(), nullptr);
    // The refused five-minute test would have been sent as "T05"; the error state alone would not
    // prove that nothing reached the UPS.
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T05")));
}

TEST_F(ScheduleTasksBlocTest, BatteryTestsNeedAFullChargeRoundedNoEstimateCountingAsFull)
{
    start();
    struct Case {
        std::optional<double> estimate;
        bool refused;
    };
    // The estimate is rounded before it is compared with 100: 99.4 becomes 99 and is refused, 99.5
    // becomes 100 and runs.
    for (const Case &c : {Case{99.4, true}, Case{99.5, false}, Case{std::nullopt, false}, Case{40.0, true}}) {
        charge.estimate = c.estimate;
        ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::quickTest)));
        if (c.refused) {
            const auto *alert = last<PresentAlertState>();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->alert, ScheduleTaskAlerts::notFullyRechargedAlert);
            // The alert names no event, so the page has nothing to run once it is accepted, unlike
            // the shutdown and low-battery alerts.
            EXPECT_EQ(alert->event, std::nullopt);
        } else {
            EXPECT_NE(last<RunningTaskState>(), nullptr) << lastName().toStdString();
            cancelRunning();
        }
    }
    // Only tests need the charge.
    charge.estimate = 20.0;
    // At 20 percent the shutdown still gets its own alert and not the one about the charge.
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, now(ScheduleEvent::shutdownPC)));
    EXPECT_EQ(last<PresentAlertState>()->alert, ScheduleTaskAlerts::shutdownAlert);
}

TEST_F(ScheduleTasksBlocTest, AFailedOrImpossibleRunIsAnErrorNotARunningTask)
{
    start();
    // RunEvent is sent directly, without a confirmation before it, so the zero has to be caught at
    // the run itself.
    ASSERT_TRUE(send<RunEvent>(1, ScheduleEvent::minutesTest, 0));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::notStartedText);
    ASSERT_TRUE(send<RunEvent>(1, ScheduleEvent::cancel));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::nothingToCancelText);
    // The rejected 0 must not be left in the service as its number of minutes.
    EXPECT_EQ(minutes->minutes, 1);
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T00")));
}

TEST_F(ScheduleTasksBlocTest, AScheduledTaskGetsItsRowAndAJobThatFiresAtItsMinute)
{
    start(at(2026, 3, 5, 14, 8, 50));
    // No date is given. At 14:08:50 the minute 14:09 is still ahead, so the first run falls on the
    // same day.
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, scheduled(ScheduleEvent::quickTest, ScheduleFrequency::daily,
                                                            std::nullopt, QTime(14, 9))));
    ASSERT_NE(last<SuccessAddScheduleTasksState>(), nullptr) << lastName().toStdString();
    EXPECT_EQ(rows(), QStringList{"2026-03-05 14:09:00.000 Teste bateria (10s) Diariamente"});
    const int id = rowId(QStringLiteral("2026-03-05 14:09:00.000"));
    // Job and row share one id, which is how a job is later found, replaced or cancelled for its
    // row.
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{id});

    ASSERT_TRUE(runTo(at(2026, 3, 5, 14, 9, 5)));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("T")));
    // Once it has fired, the daily task's row moves on by one day. This is waited for, since the
    // row may change after the command has gone out.
    EXPECT_TRUE(waitUntil([&] { return rows() == QStringList{"2026-03-06 14:09:00.000 Teste bateria (10s) Diariamente"}; }))
        << rows().join('|').toStdString();
}

TEST_F(ScheduleTasksBlocTest, ScheduledDatesFollowTheDateRule)
{
    start(at(2026, 3, 5, 9, 0, 0)); // a Thursday
    struct Case {
        const char *name;
        TaskValues values;
        QString stored;
    };
    // At 09:00 on 5 March, 08:00 daily has passed and moves to the 6th; Thursday 08:30 has passed
    // too and moves a week to the 12th; 09:30 on the 5th is still to come and stays. For the 31st,
    // January and February lie behind, so the next run is 31 March.
    const std::vector<Case> cases = {
        {"daily 08:00 at 09:00", scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::daily, std::nullopt, QTime(8, 0)),
         "2026-03-06 08:00:00.000 Desligar PC Diariamente"},
        {"weekly on today, already past",
         scheduled(ScheduleEvent::quickTest, ScheduleFrequency::weekly, QDate(2026, 3, 5), QTime(8, 30)),
         "2026-03-12 08:30:00.000 Teste bateria (10s) Semanalmente"},
        {"monthly on the 5th, later today",
         scheduled(ScheduleEvent::minutesTest, ScheduleFrequency::monthly, QDate(2026, 3, 5), QTime(9, 30), 15),
         "2026-03-05 09:30:00.000 Teste bateria (15m) Mensalmente"},
        {"monthly on 31 January, long past",
         scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::monthly, QDate(2026, 1, 31), QTime(7, 0)),
         "2026-03-31 07:00:00.000 Desligar PC Mensalmente"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        ASSERT_TRUE(send<ScheduleTaskEvent>(1, c.values)) << c.name;
        EXPECT_NE(last<SuccessAddScheduleTasksState>(), nullptr) << c.name << " " << lastMessage().toStdString();
        expected << c.stored;
    }
    // The cases are not listed by date, while the rows come back in date order. The text starts
    // with year, month and day, so a plain sort gives the same order.
    expected.sort();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(tasks->scheduledIds().size(), 4);
}

TEST_F(ScheduleTasksBlocTest, APastOneOffTaskIsRefusedBeforeAnythingIsStored)
{
    start(at(2026, 3, 5, 9, 0, 30));
    // At 09:00:30 the minute 09:00 has already begun, so it counts as past just like 08:59; 09:01
    // is the first one accepted.
    for (const QTime time : {QTime(8, 59), QTime(9, 0)}) {
        ASSERT_TRUE(send<ScheduleTaskEvent>(1, scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                         QDate(2026, 3, 5), time)));
        EXPECT_EQ(lastMessage(), ScheduleTasksBloc::pastText);
    }
    // Checked before the accepted task is sent, so a row or job here could come only from a
    // refused one.
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(tasks->scheduledIds().isEmpty());
    ASSERT_TRUE(send<ScheduleTaskEvent>(1, scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                     QDate(2026, 3, 5), QTime(9, 1))));
    EXPECT_NE(last<SuccessAddScheduleTasksState>(), nullptr);
}

TEST_F(ScheduleTasksBlocTest, ATakenMinuteOffersTheReplaceAndOnlyTheNewTaskRunsThere)
{
    start(at(2026, 3, 5, 14, 8, 50));
    const TaskValues first = scheduled(ScheduleEvent::quickTest, ScheduleFrequency::once, QDate(2026, 3, 5), QTime(14, 9));
    const TaskValues second = scheduled(ScheduleEvent::disableBeep, ScheduleFrequency::weekly, QDate(2026, 3, 5), QTime(14, 9));
    ASSERT_TRUE(send<ScheduleTaskEvent>(1, first));
    const int id = rowId(QStringLiteral("2026-03-05 14:09:00.000"));

    ASSERT_TRUE(send<ScheduleTaskEvent>(2, second));
    // One state comes from the first task and two from the second: the duplicate error that offers
    // the replace, then the general failure.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NE(dynamic_cast<const DuplicatedDateError *>(states[1].get()), nullptr);
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::addFailedText);
    EXPECT_EQ(rows(), QStringList{"2026-03-05 14:09:00.000 Teste bateria (10s) Uma vez"});

    ASSERT_TRUE(send<RescheduleTaskEvent>(1, second));
    EXPECT_NE(last<SuccessAddScheduleTasksState>(), nullptr) << lastMessage().toStdString();
    EXPECT_EQ(rows(), QStringList{"2026-03-05 14:09:00.000 Bipe (desativar) Semanalmente"});
    // The replacement keeps the id, and there is one job for it, so the old task cannot fire
    // beside the new one.
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{id});

    // Forgets earlier traffic, so the "Q" and the absence of "T" below speak only for what fires
    // at 14:09.
    simulator.clearReceived();
    ASSERT_TRUE(runTo(at(2026, 3, 5, 14, 9, 5)));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T")));
    // The row has turned weekly, so after firing it moves by seven days, from the 5th to the 12th.
    EXPECT_TRUE(waitUntil([&] { return rows() == QStringList{"2026-03-12 14:09:00.000 Bipe (desativar) Semanalmente"}; }))
        << rows().join('|').toStdString();

    // Nothing at that minute any more: the replace fails and changes nothing.
    ASSERT_TRUE(send<RescheduleTaskEvent>(1, scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                       QDate(2026, 3, 5), QTime(15, 0))));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::replaceFailedText);
    // The remaining row is the weekly task, now on 12 March; the failed replace neither removed it
    // nor added one.
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ScheduleTasksBlocTest, AMonthlyTaskMovedOntoAShorterMonthsEndTakesThatMinuteLikeAnyOther)
{
    // A monthly task on the 29th or 30th, chosen in January and confirmed
    // after it, is stored for 28 February at the minute of the one-off task.
    const auto monthly = [](int day, int hour) {
        // The January date is past on 10 February, and February 2026 has no 29th or 30th, so the
        // run lands on the 28th.
        return scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::monthly, QDate(2026, 1, day), QTime(hour, 0));
    };
    const auto once = [](int hour) {
        return scheduled(ScheduleEvent::quickTest, ScheduleFrequency::once, QDate(2026, 2, 28), QTime(hour, 0));
    };
    struct Case {
        const char *name;
        TaskValues first;
        TaskValues second;
        QString replaced;
        QVariant monthDay;
    };
    // Both orders of arrival are tried, at 08:00 and 09:00, so the row left by the first case does
    // not collide with the second. A monthly task keeps its chosen day, 30, beside the stored
    // 28th; the one-off task that replaces a monthly one must leave that column empty.
    const std::vector<Case> cases = {
        {"monthly after one-off", once(8), monthly(30, 8), "2026-02-28 08:00:00.000 Desligar PC Mensalmente", 30},
        {"one-off after monthly", monthly(29, 9), once(9), "2026-02-28 09:00:00.000 Teste bateria (10s) Uma vez",
         QVariant()},
    };
    start(at(2026, 2, 10, 10, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first 23 characters are the date and time, such as "2026-02-28 08:00:00.000".
        const QString minute = c.replaced.left(23);
        ASSERT_TRUE(send<ScheduleTaskEvent>(1, c.first));
        const int id = rowId(minute);
        // Finding an id also proves that the first task really was stored on 28 February.
        ASSERT_GT(id, 0) << rows().join('|').toStdString();
        // One row in the first round and two in the second, since the table is not emptied between
        // the cases; hence the comparison with a count taken here.
        const qsizetype before = rows().size();

        // Drops the states of earlier steps, so the duplicate error is at index 0 and the failure
        // at index 1.
        states.clear();
        ASSERT_TRUE(send<ScheduleTaskEvent>(2, c.second));
        ASSERT_EQ(states.size(), 2u);
        EXPECT_NE(dynamic_cast<const DuplicatedDateError *>(states[0].get()), nullptr);
        EXPECT_EQ(lastMessage(), ScheduleTasksBloc::addFailedText);
        EXPECT_EQ(rows().size(), before);

        // "Apagar tarefa existente" finds the row that holds the minute.
        ASSERT_TRUE(send<RescheduleTaskEvent>(1, c.second));
        EXPECT_NE(last<SuccessAddScheduleTasksState>(), nullptr) << lastMessage().toStdString();
        EXPECT_TRUE(rows().contains(c.replaced)) << rows().join('|').toStdString();
        EXPECT_EQ(rows().size(), before);
        // Read through the id found before the replace, which shows that the same row was
        // rewritten. The chosen day must change with it, or a later run would follow the old
        // task's day.
        EXPECT_EQ(db.query(QStringLiteral("SELECT month_day FROM scheduled_tasks WHERE id = ?"), {id})
                      .first()
                      .value("month_day"),
                  c.monthDay);
        EXPECT_EQ(tasks->scheduledIds().count(id), 1);
    }
}

TEST_F(ScheduleTasksBlocTest, WhenTheJobCannotBeRegisteredTheRowIsDeletedBeforeTheError)
{
    start(at(2026, 3, 5, 9, 0));
    // Set after start, when the wrapper exists; from here on each first registration throws once
    // its row is stored.
    failing->failing = true;
    ASSERT_TRUE(send<ScheduleTaskEvent>(1, scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::daily,
                                                     std::nullopt, QTime(10, 0))));
    EXPECT_EQ(lastMessage(), ScheduleTasksBloc::addFailedText);
    EXPECT_EQ(states.size(), 1u); // no date-unavailable dialog for this failure
    // A row without a job would be listed but never run, so the stored row has to be taken out
    // again.
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(tasks->scheduledIds().isEmpty());
}

TEST_F(ScheduleTasksBlocTest, AScheduledBeeperTaskAsksAgainAndOtherTasksGoStraightOn)
{
    start(at(2026, 3, 5, 9, 0));
    // Confirming a scheduled beeper task stores nothing yet; it only yields BeepInfoState. The
    // ScheduleTaskEvent that follows, with the same values, creates the row.
    ASSERT_TRUE(send<ConfirmScheduleTaskEvent>(1, scheduled(ScheduleEvent::enableBeep, ScheduleFrequency::daily,
                                                            std::nullopt, QTime(10, 0))));
    EXPECT_NE(last<BeepInfoState>(), nullptr);
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_TRUE(send<ScheduleTaskEvent>(1, scheduled(ScheduleEvent::enableBeep, ScheduleFrequency::daily,
                                                     std::nullopt, QTime(10, 0))));
    EXPECT_EQ(rows(), QStringList{"2026-03-05 10:00:00.000 Bipe Diariamente"});
}

TEST_F(ScheduleTasksBlocTest, AHandlerThatEndsAfterTheHolderClosedShowsNothingButKeepsRowAndJobTogether)
{
    start(at(2026, 3, 5, 9, 0));
    DatabaseHold hold(db.database());
    // Added to the bloc directly, because send expects a number of states and none is to come
    // here.
    bloc->add<ScheduleTaskEvent>(scheduled(ScheduleEvent::shutdownPC, ScheduleFrequency::daily, std::nullopt,
                                           QTime(10, 0)));
    bloc->close(); // the route was left while the row was being stored
    // No job may exist while the insert is still held, since the job needs the id of its row.
    EXPECT_TRUE(tasks->scheduledIds().isEmpty());
    hold.release();
    // Closing the bloc silences its states but must not cut the handler short between insert and
    // registration, or the stored task would have no job.
    ASSERT_TRUE(waitUntil([&] { return tasks->scheduledIds().size() == 1; }));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(states.empty());
}

} // namespace
