/*
 * Runs the restoring service against a temporary database and compares the rows it leaves.
 * Restored tasks get new ids and keep everything else. A second call, in which one task collides
 * with a stored minute, must throw and leave no row of its own.
 */
#include "scheduled_task_list/src/data/services/restore_scheduled_tasks_service_impl.h"

#include "support/temporary_database.h"

#include <gtest/gtest.h>

namespace {

// One line per row, ordered by id so that the comparison does not depend on storage order.
QStringList rows(TemporaryDatabase &db)
{
    QStringList list;
    for (const SqlRow &row : db.query("SELECT id, date_time, events, frequency FROM scheduled_tasks ORDER BY id"))
        list << row.value("id").toString() + ' ' + row.value("date_time").toString() + ' '
                    + row.value("events").toString() + ' ' + row.value("frequency").toString();
    return list;
}

TEST(RestoreScheduledTasksService, StoresEveryTaskAsItselfOrNothingAtAll)
{
    TemporaryDatabase db;
    // Takes id 1 and the minute that the last task of this test collides with.
    db.insert("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)",
              {"2031-03-07 10:00:00.000", "Desligar PC", "Uma vez"});
    RestoreScheduledTasksServiceImpl restore(*db.service);
    const TaskModel beep{4, ScheduleEvent::disableBeep, ScheduleFrequency::daily,
                         QDateTime(QDate(2031, 3, 5), QTime(8, 30)), std::nullopt};
    const TaskModel minutes{9, ScheduleEvent::minutesTest, ScheduleFrequency::monthly,
                            QDateTime(QDate(2031, 3, 6), QTime(9, 0)), 7};
    const QList<TaskModel> stored = waitForTask(restore.call({beep, minutes}));
    ASSERT_EQ(stored.size(), 2);
    // Ids 4 and 9 are not reused: with row 1 present, the tasks are stored as 2 and 3.
    EXPECT_EQ(stored[0], beep.copyWith(std::nullopt, 2));
    EXPECT_EQ(stored[1], minutes.copyWith(std::nullopt, 3));
    EXPECT_EQ(rows(db), (QStringList{"1 2031-03-07 10:00:00.000 Desligar PC Uma vez",
                                     "2 2031-03-05 08:30:00.000 Bipe (desativar) Diariamente",
                                     "3 2031-03-06 09:00:00.000 Teste bateria (7m) Mensalmente"}));

    // The second one's minute is taken: the first is not kept either.
    const TaskModel free{5, ScheduleEvent::quickTest, ScheduleFrequency::weekly,
                         QDateTime(QDate(2031, 3, 8), QTime(7, 0)), std::nullopt};
    // Same minute as row 1. The free task stands before it in the list, so three rows afterwards
    // mean its insertion was undone.
    const TaskModel taken{6, ScheduleEvent::shutdownPC, ScheduleFrequency::once,
                          QDateTime(QDate(2031, 3, 7), QTime(10, 0)), std::nullopt};
    EXPECT_ANY_THROW(waitForTask(restore.call({free, taken})));
    EXPECT_EQ(rows(db).size(), 3);
}

} // namespace
