/*
 * Tests how the task list's bloc deletes tasks, offers to undo that and restores them. The
 * deleting, restoring and scheduling services are doubles; the scheduler double keeps a log that
 * the restorer also writes to, so one list shows the order of commit and job registration. A
 * static conversion from a displayed row to a task is tested by a table of its own. The other
 * tests send an event, wait for the resulting state and then read that log.
 */
#include "scheduled_task_list/src/interactor/scheduled_task_list_bloc.h"

#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/schedule_tasks_service.h"
#include "scheduled_task_list/src/data/services/delete_scheduled_task_list_service.h"
#include "scheduled_task_list/src/data/services/export_scheduled_task_list_service.h"
#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service.h"
#include "support/temporary_database.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Logs registrations and cancellations in the order they arrive. reschedule() leaves no entry, so
// a call to it would not show in the log.
struct RecordingTasks : ScheduleTasksService {
    QStringList calls;
    // Reads the id without a check, so the task must carry one; those handed out by
    // ScriptedRestorer do.
    void call(const TaskModel &task, std::optional<int>) override { calls << "call " + QString::number(*task.id); }
    void reschedule(const TaskModel &, std::optional<int>) override {}
    QCoro::Task<void> cancelTask(int id) override
    {
        calls << "cancel " + QString::number(id);
        co_return;
    }
};

// Each test sets outcome before it sends a deletion, since calling an empty std::function throws.
// The outcome may return a list or throw, which stands for a failed deletion.
struct ScriptedRemover : DeleteScheduledTaskListService {
    std::function<ListResponseModel<ScheduledTaskListModel>()> outcome;
    QList<int> asked;
    QCoro::Task<ListResponseModel<ScheduledTaskListModel>> call(QList<int> ids) override
    {
        // Recorded before the outcome runs, so the ids are known even when it throws.
        asked = ids;
        co_return outcome();
    }
};

// Stands for the stored transaction. A throw from before leaves the call ahead of the "commit"
// entry, so a failed restore leaves no trace in the log.
struct ScriptedRestorer : RestoreScheduledTasksService {
    std::function<void()> before;
    std::shared_ptr<RecordingTasks> tasks;
    QCoro::Task<QList<TaskModel>> call(QList<TaskModel> list) override
    {
        if (before)
            before();
        tasks->calls << "commit";
        QList<TaskModel> stored;
        // Ids start at 101, far from those the tests pass in, so the log shows whether the stored
        // or the old id was used for the job.
        int id = 100;
        for (const TaskModel &task : list)
            stored << task.copyWith(std::nullopt, ++id);
        co_return stored;
    }
};

struct NoExport : ExportScheduledTaskListService {
    QCoro::Task<void> call(ExportType, QList<FilterQuery>) override { co_return; }
};

// Builds a row as the list displays it: the date is day/month/year without seconds, unlike the
// form in the database. The id is a QVariant so that a case can pass text instead of a number.
QVariantMap row(QVariant id, const char *date, const char *events, const char *frequency)
{
    return {{"id", id}, {"date_time", date}, {"events", events}, {"frequency", frequency}};
}

class ScheduledTaskListBlocTest : public testing::Test
{
protected:
    void SetUp() override
    {
        load = std::make_shared<LoadScheduledTasksService>(*db.service);
        tasks = std::make_shared<RecordingTasks>();
        remover = std::make_shared<ScriptedRemover>();
        restorer = std::make_shared<ScriptedRestorer>();
        // The bloc and the restorer share one log; with separate ones the order of commit and
        // registration could not be seen.
        restorer->tasks = tasks;
        bloc = std::make_shared<ScheduledTaskListBloc>(ScheduledTaskListBloc::Services{
            load, std::make_shared<NoExport>(), remover, restorer, tasks});
    }
    void TearDown() override { bloc->close(); }

    // Returns at once if the bloc is already in state S, so a second state of the same type needs
    // a condition of its own. A timeout is only recorded and does not end the test, hence the null
    // check in each caller.
    template <typename S>
    const S *waitFor()
    {
        EXPECT_TRUE(waitUntil([&] { return bloc->stateIs<S>(); }));
        return bloc->stateAs<S>();
    }

    // Declared first and so destroyed last: load is built on the service inside it.
    TemporaryDatabase db;
    std::shared_ptr<LoadScheduledTasksService> load;
    std::shared_ptr<RecordingTasks> tasks;
    std::shared_ptr<ScriptedRemover> remover;
    std::shared_ptr<ScriptedRestorer> restorer;
    std::shared_ptr<ScheduledTaskListBloc> bloc;
};

TEST(ScheduledTaskListRows, ASelectedRowBecomesTheTaskTheUndoStores)
{
    const QDateTime date(QDate(2031, 3, 5), QTime(8, 30));
    struct Case {
        QVariantMap row;
        std::optional<TaskModel> task;
    };
    // The first six rows are readable, and "(10s)" means the quick test, not a test of 10 minutes.
    // The others must give no task: an unknown event, a test without its number, two frequencies
    // that are not accepted, 31 February and an id that is not a number.
    const std::vector<Case> cases = {
        {row(3, "05/03/2031 08:30", "Teste bateria (7m)", "Mensalmente"),
         TaskModel{3, ScheduleEvent::minutesTest, ScheduleFrequency::monthly, date, 7}},
        {row(4, "05/03/2031 08:30", "Teste bateria (120m)", "Uma vez"),
         TaskModel{4, ScheduleEvent::minutesTest, ScheduleFrequency::once, date, 120}},
        {row(5, "05/03/2031 08:30", "Teste bateria (10s)", "Semanalmente"),
         TaskModel{5, ScheduleEvent::quickTest, ScheduleFrequency::weekly, date, std::nullopt}},
        {row(6, "05/03/2031 08:30", "Bipe (desativar)", "Diariamente"),
         TaskModel{6, ScheduleEvent::disableBeep, ScheduleFrequency::daily, date, std::nullopt}},
        {row(7, "05/03/2031 08:30", "Bipe", "Diariamente"),
         TaskModel{7, ScheduleEvent::enableBeep, ScheduleFrequency::daily, date, std::nullopt}},
        {row(8, "05/03/2031 08:30", "Desligar PC + Reiniciar UPS", "Uma vez"),
         TaskModel{8, ScheduleEvent::shutdownPCAndRestartNobreak, ScheduleFrequency::once, date, std::nullopt}},
        {row(9, "05/03/2031 08:30", "Reiniciar o mundo", "Uma vez"), std::nullopt},
        {row(9, "05/03/2031 08:30", "Teste bateria (m)", "Uma vez"), std::nullopt},
        {row(9, "05/03/2031 08:30", "Desligar PC", "Às vezes"), std::nullopt},
        {row(9, "05/03/2031 08:30", "Desligar PC", "Imediatamente"), std::nullopt},
        {row(9, "31/02/2031 08:30", "Desligar PC", "Uma vez"), std::nullopt},
        {row("nove", "05/03/2031 08:30", "Desligar PC", "Uma vez"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.value("events").toString().toStdString() + " / " + c.row.value("frequency").toString().toStdString());
        EXPECT_EQ(ScheduledTaskListBloc::taskOf(c.row), c.task);
    }
}

TEST_F(ScheduledTaskListBlocTest, AnUnreadableRowIsDeletedButLeftOutOfTheUndo)
{
    // An empty list is a success: the deletion worked and no tasks are left to show.
    remover->outcome = [] { return ListResponseModel<ScheduledTaskListModel>{}; };
    bloc->add<DeleteScheduledTaskListEvent>(QList<QVariantMap>{
        row(1, "05/03/2031 08:30", "Reiniciar o mundo", "Uma vez"),
        row(2, "05/03/2031 09:30", "Bipe (desativar)", "Diariamente")});
    const auto *success = waitFor<SuccessScheduledTaskListState>();
    ASSERT_NE(success, nullptr);
    // Both rows are deleted and both jobs cancelled, but only row 2 can be turned back into a
    // task, so the undo holds one entry.
    EXPECT_EQ(remover->asked, (QList<int>{1, 2}));
    ASSERT_TRUE(success->deletedTasks);
    ASSERT_EQ(success->deletedTasks->size(), 1);
    EXPECT_EQ(success->deletedTasks->first().event, ScheduleEvent::disableBeep);
    EXPECT_TRUE(success->filters.isEmpty());
    EXPECT_EQ(tasks->calls, (QStringList{"cancel 1", "cancel 2"}));
}

TEST_F(ScheduledTaskListBlocTest, AFailedDeletionAndAFailedReloadAfterItAreErrors)
{
    const QList<QVariantMap> rows{row(2, "05/03/2031 09:30", "Desligar PC", "Uma vez")};
    remover->outcome = []() -> ListResponseModel<ScheduledTaskListModel> { throw std::runtime_error("disk I/O error"); };
    bloc->add<DeleteScheduledTaskListEvent>(rows);
    const auto *failed = waitFor<ErrorScheduledTaskListState>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->message, ScheduledTaskListBloc::deleteErrorMessage);
    EXPECT_FALSE(failed->deletedTasks);
    // Nothing was deleted, so the job has to stay; cancelling before the deletion succeeded would
    // leave a stored task that never runs.
    EXPECT_TRUE(tasks->calls.isEmpty());

    // Deleted, but the list could not be read: the undo is still offered.
    remover->outcome = []() -> ListResponseModel<ScheduledTaskListModel> {
        throw TasksDeletedButNotReloaded("no such table");
    };
    bloc->add<DeleteScheduledTaskListEvent>(rows);
    // The bloc is still in the error state of the first deletion, so waitFor() would return that
    // one. Only the second error carries deleted tasks, which tells them apart.
    ASSERT_TRUE(waitUntil([&] {
        const auto *state = bloc->stateAs<ErrorScheduledTaskListState>();
        return state && state->deletedTasks;
    }));
    const auto *reloadFailed = bloc->stateAs<ErrorScheduledTaskListState>();
    EXPECT_EQ(reloadFailed->message, ScheduledTaskListBloc::loadErrorMessage);
    ASSERT_EQ(reloadFailed->deletedTasks->size(), 1);
    // Two deletions were sent but one cancellation is logged, the one whose rows really went.
    EXPECT_EQ(tasks->calls, (QStringList{"cancel 2"}));
}

TEST_F(ScheduledTaskListBlocTest, UndoRegistersTheJobsAfterTheCommitAndAFailedOneRegistersNone)
{
    const TaskModel a{1, ScheduleEvent::disableBeep, ScheduleFrequency::daily,
                      QDateTime(QDate(2031, 3, 5), QTime(8, 30)), std::nullopt};
    const TaskModel b{2, ScheduleEvent::minutesTest, ScheduleFrequency::once,
                      QDateTime(QDate(2031, 3, 6), QTime(8, 30)), 7};
    bloc->add<UndoDeleteScheduledTaskListEvent>(QList<TaskModel>{a, b});
    const auto *success = waitFor<SuccessScheduledTaskListState>();
    ASSERT_NE(success, nullptr);
    EXPECT_FALSE(success->deletedTasks);
    // The jobs carry the new ids 101 and 102 instead of 1 and 2, and come after the commit: a job
    // registered earlier could point to a row that is then not stored.
    EXPECT_EQ(tasks->calls, (QStringList{"commit", "call 101", "call 102"}));

    // Empties the log so that the check at the end sees the second undo alone.
    tasks->calls.clear();
    restorer->before = [] { throw std::runtime_error("UNIQUE constraint failed: scheduled_tasks.date_time"); };
    bloc->add<UndoDeleteScheduledTaskListEvent>(QList<TaskModel>{a, b});
    const auto *failed = waitFor<ErrorScheduledTaskListState>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->message, ScheduledTaskListBloc::undoErrorMessage);
    EXPECT_TRUE(tasks->calls.isEmpty());
}

} // namespace
