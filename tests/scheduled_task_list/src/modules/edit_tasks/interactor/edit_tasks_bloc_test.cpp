/*
 * Tests the editing of one scheduled task, from reading its row to the command the simulated UPS
 * receives. The loading and replacing services work on a real temporary database, and the clock is
 * set by the test, so a job can be brought to its minute without waiting. A test first stores
 * rows, then starts the engine and the bloc, sends events and compares states, rows and scheduled
 * ids. Rows and jobs are checked side by side because an edit has to change both or neither.
 */
#include "scheduled_task_list/src/modules/edit_tasks/interactor/edit_tasks_bloc.h"

#include "scheduled_task_list/src/modules/edit_tasks/data/services/delete_scheduled_task_by_date_service_impl.h"
#include "scheduled_task_list/src/modules/edit_tasks/data/services/load_edit_tasks_service_impl.h"
#include "support/task_bloc_rig.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace EditTasks;

namespace {

QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// minutes stays empty for events without a duration; only the test in minutes needs it.
TaskValues values(ScheduleEvent event, ScheduleFrequency frequency, QDate date, QTime time,
                  std::optional<int> minutes = std::nullopt)
{
    return {event, frequency, date, time, minutes};
}

class EditTasksBlocTest : public TaskBlocRig<EditTasksBloc, EditTasksState>
{
protected:
    // Rows stored before the engine starts get their jobs from the scheduler's
    // start-up load, as after a restart.
    void start(const QDateTime &time, const std::function<void()> &before = {})
    {
        // Must run before startAt(): the scheduler reads the table when it starts, so a row stored
        // later would have no job.
        if (before)
            before();
        startAt(time);
        // A fatal failure inside startAt() ends only that function, so it has to be asked for here
        // before the bloc is built on a rig that did not start.
        ASSERT_FALSE(HasFatalFailure());
        watch(std::make_shared<EditTasksBloc>(EditTasksBloc::Services{
            .load = std::make_shared<LoadEditTasksServiceImpl>(*db.service),
            .update = unowned(*updating),
            .scheduler = unowned<ScheduleTasksService>(*tasks),
            .replace = std::make_shared<DeleteScheduledTaskByDateServiceImpl>(*db.service),
            .clock = unowned<Timekeeper>(*clock),
        }));
    }

    // Writes the texts as they are, without the program's own checks, so tests can also store rows
    // it would refuse. Returns the new row's id.
    int store(const QString &date, const QString &events, const QString &frequency)
    {
        return int(db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
                             {date, events, frequency}));
    }

    // Looks for an update error, then for a load error; an empty string means neither was found.
    QString lastMessage() const
    {
        if (auto *e = last<ErrorUpdateEditTasksState>())
            return e->message;
        if (auto *e = last<ErrorLoadEditTasksState>())
            return e->message;
        return {};
    }
};

TEST_F(EditTasksBlocTest, LoadingReadsTheRowBackOrSaysWhyNot)
{
    int minutesTest = 0, weekly = 0, disable = 0, plainBeep = 0, unknown = 0, badFrequency = 0;
    // The lambda fills the ids while the engine starts, which is why the table of cases, which
    // copies them, comes after this call.
    start(at(2026, 3, 5, 9, 0), [&] {
        minutesTest = store("2026-03-06 08:00:00.000", "Teste bateria (15m)", "Mensalmente");
        weekly = store("2026-03-08 07:30:00.000", "Desligar PC", "Semanalmente");
        disable = store("2026-03-09 07:30:00.000", "Bipe (desativar)", "Diariamente");
        plainBeep = store("2026-03-10 07:30:00.000", "Bipe", "Uma vez");
        unknown = store("2026-03-11 07:30:00.000", "Fazer café", "Uma vez");
        badFrequency = store("2026-03-12 07:30:00.000", "Desligar PC", "Imediatamente");
    });
    struct Case {
        std::optional<int> id;
        std::optional<TaskModel> task;
        QString error;
    };
    // Four readable rows, then the four failures, each with its own text: unknown event, unknown
    // frequency, an id without a row and no id at all.
    const std::vector<Case> cases = {
        {minutesTest, TaskModel{minutesTest, ScheduleEvent::minutesTest, ScheduleFrequency::monthly, at(2026, 3, 6, 8, 0), 15}, {}},
        {weekly, TaskModel{weekly, ScheduleEvent::shutdownPC, ScheduleFrequency::weekly, at(2026, 3, 8, 7, 30), std::nullopt}, {}},
        {disable, TaskModel{disable, ScheduleEvent::disableBeep, ScheduleFrequency::daily, at(2026, 3, 9, 7, 30), std::nullopt}, {}},
        {plainBeep, TaskModel{plainBeep, ScheduleEvent::enableBeep, ScheduleFrequency::once, at(2026, 3, 10, 7, 30), std::nullopt}, {}},
        {unknown, std::nullopt, "Erro ao carregar o evento: evento desconhecido"},
        {badFrequency, std::nullopt, "Erro ao carregar o evento: frequência desconhecida"},
        {9999, std::nullopt, "Erro ao carregar o evento: tarefa não encontrada"},
        {std::nullopt, std::nullopt, "Erro ao carregar o evento: identificador inválido"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.value_or(-1));
        // Each load gives two states, the loading one and its outcome, so the loading state is the
        // last but one in the list.
        ASSERT_TRUE(send<LoadEditTasksEvent>(2, c.id));
        EXPECT_NE(dynamic_cast<const LoadEditTasksState *>(states[states.size() - 2].get()), nullptr);
        if (c.task) {
            const auto *loaded = last<SuccessLoadEditTasksState>();
            ASSERT_NE(loaded, nullptr) << lastMessage().toStdString();
            EXPECT_EQ(loaded->task, *c.task);
        } else {
            EXPECT_EQ(lastMessage(), c.error);
        }
    }
}

TEST_F(EditTasksBlocTest, AnUpdateRewritesTheRowByItsIdAndMovesItsJob)
{
    int id = 0;
    // The clock stands at 14:08:40, with the task due at 14:20. Moving it to 14:09 makes the new
    // minute only 20 seconds away.
    start(at(2026, 3, 5, 14, 8, 40), [&] { id = store("2026-03-05 14:20:00.000", "Teste bateria (10s)", "Uma vez"); });
    ASSERT_EQ(tasks->scheduledIds(), QList<int>{id});

    ASSERT_TRUE(send<ScheduleTaskButtonPressedEvent>(1, values(ScheduleEvent::minutesTest, ScheduleFrequency::daily,
                                                              QDate(2026, 3, 5), QTime(14, 9), 7)));
    ASSERT_NE(last<PreventScheduledTaskState>(), nullptr);
    // Sends on the values carried by the question state, as when the user confirms it, so a value
    // lost on that way would show in the row.
    ASSERT_TRUE(send<UpdateEditTasksEvent>(1, QString::number(id), last<PreventScheduledTaskState>()->values));
    EXPECT_NE(last<SuccessUpdateTaskState>(), nullptr) << lastMessage().toStdString();
    EXPECT_EQ(rows(), QStringList{"2026-03-05 14:09:00.000 Teste bateria (7m) Diariamente"});
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{id});

    // Five seconds past the new minute, so the job is due if it was moved; had it kept 14:20, no
    // command would come.
    ASSERT_TRUE(runTo(at(2026, 3, 5, 14, 9, 5)));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("T07")));
    // After the run a daily task moves on by one day, from the 5th to the 6th at 14:09. This is
    // stored after the command has been sent, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return rows() == QStringList{"2026-03-06 14:09:00.000 Teste bateria (7m) Diariamente"}; }))
        << rows().join('|').toStdString();
    // "T07" is the seven-minute test; a bare "T" would mean that the row's former quick test ran
    // too.
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T")));
}

TEST_F(EditTasksBlocTest, BeeperTasksAskAboutTheBeeperStateAndKeepTheirDirection)
{
    int id = 0;
    start(at(2026, 3, 5, 9, 0), [&] { id = store("2026-03-06 08:00:00.000", "Bipe", "Diariamente"); });
    // At 09:00, 08:00 on the same day has passed. A daily task is not refused for that but moves
    // to its next turn, so the row below reads 6 March.
    const TaskValues disable = values(ScheduleEvent::disableBeep, ScheduleFrequency::daily, QDate(2026, 3, 5), QTime(8, 0));
    ASSERT_TRUE(send<ScheduleTaskButtonPressedEvent>(1, disable));
    // For a beeper event the press leads to this state instead of the question the other events
    // get.
    ASSERT_NE(last<BeepInfoState>(), nullptr);
    ASSERT_TRUE(send<UpdateEditTasksEvent>(1, QString::number(id), disable));
    EXPECT_EQ(rows(), QStringList{"2026-03-06 08:00:00.000 Bipe (desativar) Diariamente"});
}

TEST_F(EditTasksBlocTest, RefusalsAndFailuresLeaveTheRowAsItWas)
{
    int id = 0;
    start(at(2026, 3, 5, 9, 0, 30), [&] { id = store("2026-03-06 08:00:00.000", "Desligar PC", "Uma vez"); });
    const QStringList before = rows();
    struct Case {
        QString id;
        TaskValues values;
        QString message;
    };
    // At 09:00:30 the minute 09:00 has already begun, so a one-off there is past. The other two
    // have a valid date but an id without a row and an id that is not a number.
    const std::vector<Case> cases = {
        {QString::number(id), values(ScheduleEvent::shutdownPC, ScheduleFrequency::once, QDate(2026, 3, 5), QTime(9, 0)),
         EditTasksBloc::pastText},
        {QStringLiteral("9999"), values(ScheduleEvent::shutdownPC, ScheduleFrequency::once, QDate(2026, 3, 7), QTime(9, 0)),
         EditTasksBloc::updateFailedText},
        {QStringLiteral("sete"), values(ScheduleEvent::shutdownPC, ScheduleFrequency::once, QDate(2026, 3, 7), QTime(9, 0)),
         EditTasksBloc::updateFailedText},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(send<UpdateEditTasksEvent>(1, c.id, c.values));
        EXPECT_EQ(lastMessage(), c.message);
        // The replacing event must refuse the same input with the same message; it could otherwise
        // delete another task before failing.
        ASSERT_TRUE(send<RescheduleTaskEvent>(1, c.id, c.values));
        EXPECT_EQ(lastMessage(), c.message);
    }
    EXPECT_EQ(rows(), before);
    // The job survives as well: cancelling it before the update was known to work would leave a
    // stored task that never runs.
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{id});

    // Any other database failure says so too.
    db.query(QStringLiteral("DROP TABLE scheduled_tasks"));
    // The id and the date are both valid here, so the missing table is the only reason to fail.
    ASSERT_TRUE(send<UpdateEditTasksEvent>(1, QString::number(id),
                                           values(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                  QDate(2026, 3, 7), QTime(9, 0))));
    EXPECT_EQ(lastMessage(), EditTasksBloc::updateFailedText);
}

TEST_F(EditTasksBlocTest, ATakenMinuteIsReplacedInOneStepAndOnlyTheEditedTaskRunsThere)
{
    int edited = 0, other = 0;
    // The edited task is to move from 16:00 to 14:09, the minute held by the other one, with the
    // clock 20 seconds before it.
    start(at(2026, 3, 5, 14, 8, 40), [&] {
        edited = store("2026-03-05 16:00:00.000", "Bipe (desativar)", "Uma vez");
        other = store("2026-03-05 14:09:00.000", "Teste bateria (10s)", "Uma vez");
    });
    const TaskValues moved = values(ScheduleEvent::disableBeep, ScheduleFrequency::once, QDate(2026, 3, 5), QTime(14, 9));
    // A plain update only reports the clash and touches neither row; replacing takes the second
    // event, sent with the same values.
    ASSERT_TRUE(send<UpdateEditTasksEvent>(1, QString::number(edited), moved));
    ASSERT_NE(last<DuplicatedDateError>(), nullptr) << lastName().toStdString();
    EXPECT_EQ(rows().size(), 2);

    ASSERT_TRUE(send<RescheduleTaskEvent>(1, QString::number(edited), moved));
    EXPECT_NE(last<SuccessUpdateTaskState>(), nullptr) << lastMessage().toStdString();
    EXPECT_EQ(rows(), QStringList{"2026-03-05 14:09:00.000 Bipe (desativar) Uma vez"});
    // The surviving row has the edited task's id, so the other row was removed rather than
    // overwritten with the new values.
    EXPECT_EQ(rowId(QStringLiteral("2026-03-05 14:09:00.000")), edited);
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{edited});

    // Forgets what was sent while starting, so the commands checked below come from the run at
    // 14:09.
    simulator.clearReceived();
    ASSERT_TRUE(runTo(at(2026, 3, 5, 14, 9, 5)));
    EXPECT_TRUE(simulator.waitForCommand(QStringLiteral("Q")));
    // The replaced task was a quick test; its command would show that its job outlived its row.
    EXPECT_FALSE(simulator.receivedCommands().contains(QStringLiteral("T")));
    EXPECT_TRUE(tasks->scheduledIds().isEmpty()); // the one-off ran

    // The edited row is gone meanwhile: nothing changes, the error says so.
    db.query(QStringLiteral("DELETE FROM scheduled_tasks"));
    // The id was valid until the row was deleted, and the new date is in the future, so only the
    // missing row can cause the refusal. No job may be left behind for it.
    ASSERT_TRUE(send<RescheduleTaskEvent>(1, QString::number(edited),
                                          values(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                 QDate(2026, 3, 6), QTime(8, 0))));
    EXPECT_EQ(lastMessage(), EditTasksBloc::updateFailedText);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(tasks->scheduledIds().isEmpty());
}

TEST_F(EditTasksBlocTest, AMonthlyRowShownOnAMonthsEndKeepsItsOwnDayUntilAnotherDayIsChosen)
{
    // A task of the 30th, shown on 28 February, whose run the computer was
    // off for.
    int id = 0;
    // The milliseconds .030 hold the task's own day, the 30th, which February cannot show. The
    // clock is at 1 March, so the run of 28 February has been missed.
    start(at(2027, 3, 1, 9, 0), [&] { id = store("2027-02-28 08:00:00.030", "Desligar PC", "Mensalmente"); });
    ASSERT_TRUE(send<LoadEditTasksEvent>(2, std::optional<int>(id)));
    ASSERT_NE(last<SuccessLoadEditTasksState>(), nullptr) << lastMessage().toStdString();
    const struct {
        const char *name;
        QDate date;
        QString row;
    } cases[] = {
        {"the shown day: its own day next", QDate(2027, 2, 28), "2027-03-30 08:00:00.000 Desligar PC Mensalmente"},
        {"another day chosen: that day", QDate(2027, 2, 27), "2027-03-27 08:00:00.000 Desligar PC Mensalmente"},
    };
    // Both cases use the same row, the second starting from what the first stored. Keeping 28
    // February gives 30 March, where the own day fits and the milliseconds return to .000;
    // choosing 27 February makes 27 the day, and the next one is 27 March.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(send<UpdateEditTasksEvent>(
            1, QString::number(id), values(ScheduleEvent::shutdownPC, ScheduleFrequency::monthly, c.date, QTime(8, 0))));
        EXPECT_NE(last<SuccessUpdateTaskState>(), nullptr) << lastMessage().toStdString();
        EXPECT_EQ(rows(), QStringList{c.row});
    }
}

TEST_F(EditTasksBlocTest, EditingATaskThatRanAndHasNoJobGivesItOne)
{
    int id = 0;
    // A one-off of the day before: its time has passed when the engine starts, so it gets no job,
    // though its row remains.
    start(at(2026, 3, 5, 9, 0), [&] { id = store("2026-03-04 08:00:00.000", "Desligar PC", "Uma vez"); });
    ASSERT_TRUE(tasks->scheduledIds().isEmpty());
    ASSERT_TRUE(send<UpdateEditTasksEvent>(1, QString::number(id),
                                           values(ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                                                  QDate(2026, 3, 6), QTime(8, 0))));
    EXPECT_NE(last<SuccessUpdateTaskState>(), nullptr) << lastMessage().toStdString();
    // The update has to register a job even though there is none to move; relying on an existing
    // one would store a date at which nothing runs.
    EXPECT_EQ(tasks->scheduledIds(), QList<int>{id});
    EXPECT_EQ(rows(), QStringList{"2026-03-06 08:00:00.000 Desligar PC Uma vez"});
}

} // namespace
