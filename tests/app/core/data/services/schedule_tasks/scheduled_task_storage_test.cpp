/*
 * Checks how tasks are written to, changed in, listed from and deleted from a real SQLite file,
 * down to the stored texts. The fixture puts the add, update and load services over one temporary
 * database, and the tests compare what they return with rows read by plain SQL. The date is the
 * key that two tasks may not share, which several tests rely on. The final tests first write a
 * file in an older layout and then let the services open it, to see where a monthly task's day is
 * kept.
 */
#include "app/core/data/errors/database_exception.h"
#include "app/core/data/services/schedule_tasks/add_scheduled_task_service.h"
#include "app/core/data/services/schedule_tasks/load_scheduled_tasks_service.h"
#include "app/core/data/services/schedule_tasks/update_scheduled_task_service.h"
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/utils/task_date_step.h"
#include "support/temporary_database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

namespace {

class ScheduledTaskStorageTest : public ::testing::Test
{
protected:
    static QDateTime at(int day, int hour = 10, int minute = 30)
    {
        return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
    }
    TaskModel task(ScheduleEvent event, QDateTime date, std::optional<int> minutes = std::nullopt,
                   ScheduleFrequency frequency = ScheduleFrequency::once)
    {
        return TaskModel{std::nullopt, event, frequency, date, minutes};
    }
    TaskModel stored(const TaskModel &t) { return waitForTask(add.call(t)); }
    // Lists the event texts in ascending order, so expected lists follow the days the tasks were
    // stored for.
    QStringList events(const QList<FilterQuery> &filters)
    {
        QStringList list;
        for (const auto &row : waitForTask(load.call({.filters = filters, .isAsc = true})).items)
            list.append(row.events);
        return list;
    }
    // Executes a prepared statement and its arguments directly and returns the number of rows it
    // changed, which is how the tests below tell a match from a miss.
    int run(const SqlStatement &statement)
    {
        const auto handle = db.database();
        return waitForTask(handle->update(statement.sql, statement.args));
    }

    // Declared before the services, which are built on db.service and must not outlive it.
    TemporaryDatabase db;
    AddScheduledTaskService add{*db.service};
    UpdateScheduledTaskService update{*db.service};
    LoadScheduledTasksService load{*db.service};
};

// Follows one task into the table and back. The minutes become part of the event text, 10 giving
// "Teste bateria (10m)", and the list returns that text unchanged.
TEST_F(ScheduledTaskStorageTest, RowsHoldTheStoredTextsAndTheDateWithItsFraction)
{
    const TaskModel added = stored(task(ScheduleEvent::minutesTest, at(1), 10, ScheduleFrequency::weekly));
    ASSERT_TRUE(added.id.has_value());
    const SqlRow row = db.query(QStringLiteral("SELECT * FROM scheduled_tasks")).first();
    EXPECT_EQ(row.value("date_time").toString(), QStringLiteral("2024-05-01 10:30:00.000"));
    EXPECT_EQ(row.value("events").toString(), QStringLiteral("Teste bateria (10m)"));
    EXPECT_EQ(row.value("frequency").toString(), QStringLiteral("Semanalmente"));

    const auto listed = waitForTask(load.call());
    ASSERT_EQ(listed.items.size(), 1);
    EXPECT_EQ(listed.items.first(),
              (ScheduledTaskListModel{*added.id, at(1), QStringLiteral("Teste bateria (10m)"), QStringLiteral("Semanalmente")}));
}

TEST_F(ScheduledTaskStorageTest, ATaskWithoutADateIsStoredForNow)
{
    // At its whole minute, as every task.
    const QDateTime before = TaskDateStep::wholeMinute(QDateTime::currentDateTime());
    // Stored at a whole minute, so the lower bound has to be rounded too: at 10:30:45 the row
    // holds 10:30:00, which is earlier than the unrounded time.
    stored(TaskModel{std::nullopt, ScheduleEvent::shutdownPC, ScheduleFrequency::once, std::nullopt, std::nullopt});
    const QDateTime date = waitForTask(load.call()).items.first().dateTime;
    EXPECT_GE(date, before);
    EXPECT_LE(date, QDateTime::currentDateTime().addSecs(1));
}

// A moment can hold one task, whatever the event. Tasks that cannot be expressed as a row, a
// minutes test without minutes or an immediate task, are refused with a different exception.
TEST_F(ScheduledTaskStorageTest, ASecondTaskForTheSameMomentIsAUniqueErrorAndTheFirstStays)
{
    stored(task(ScheduleEvent::shutdownPC, at(2)));
    EXPECT_THROW(stored(task(ScheduleEvent::quickTest, at(2))), UniqueConstraintException);
    EXPECT_EQ(events({}), QStringList{"Desligar PC"});
    EXPECT_THROW(stored(task(ScheduleEvent::minutesTest, at(3))), std::invalid_argument);
    EXPECT_THROW(stored(task(ScheduleEvent::shutdownPC, at(3), std::nullopt, ScheduleFrequency::immediately)),
                 std::invalid_argument);
}

// An update returns the model it stored, and an empty optional if the id is missing or no row has
// it; it does not insert. Moving a task onto another's date fails just as adding one there does.
TEST_F(ScheduledTaskStorageTest, RewritingNeedsAnExistingRow)
{
    TaskModel first = stored(task(ScheduleEvent::shutdownUPS, at(4)));
    const TaskModel second = stored(task(ScheduleEvent::restartUPS, at(5)));

    TaskModel moved = first;
    moved.date = at(6);
    moved.frequency = ScheduleFrequency::daily;
    EXPECT_EQ(waitForTask(update.call(moved)), moved);
    EXPECT_EQ(events({{QStringLiteral("frequency"), SqlOperator::equal, QStringLiteral("Diariamente")}}),
              QStringList{"Desligar UPS"});

    TaskModel noId = moved;
    noId.id.reset();
    EXPECT_EQ(waitForTask(update.call(noId)), std::nullopt);
    TaskModel gone = moved;
    gone.id = 999;
    EXPECT_EQ(waitForTask(update.call(gone)), std::nullopt);

    TaskModel clash = moved;
    clash.date = second.date;
    EXPECT_THROW(waitForTask(update.call(clash)), UniqueConstraintException);
}

// A "like" filter on events stands for minutes tests as a group: its value is ignored, and the
// texts need a plain number in the brackets, so "(m)" and "(1xm)" are left out.
TEST_F(ScheduledTaskStorageTest, FiltersSelectMinutesTestsAndBothBeeperTasks)
{
    stored(task(ScheduleEvent::minutesTest, at(1), 10));
    stored(task(ScheduleEvent::minutesTest, at(2), 3));
    stored(task(ScheduleEvent::quickTest, at(3)));
    stored(task(ScheduleEvent::lowBatteryTest, at(4)));
    stored(task(ScheduleEvent::enableBeep, at(5)));
    stored(task(ScheduleEvent::disableBeep, at(6)));
    // Inserted by hand because these texts do not come from a task with a minute count.
    db.insert(QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES "
                             "('2024-05-07 10:30:00.000', 'Teste bateria (m)', 'Uma vez'), "
                             "('2024-05-08 10:30:00.000', 'Teste bateria (1xm)', 'Uma vez')"));

    EXPECT_EQ(events({{QStringLiteral("events"), SqlOperator::like, QStringLiteral("anything")}}),
              (QStringList{"Teste bateria (10m)", "Teste bateria (3m)"}));
    // Enabling and disabling are stored under the same text, so one filter finds both.
    const QStringList beeps = events({{QStringLiteral("events"), SqlOperator::equal, QStringLiteral("Bipe")}});
    EXPECT_EQ(beeps.size(), 2);
    // The quotes in the value are compared as part of the text and match no row.
    EXPECT_EQ(events({{QStringLiteral("events"), SqlOperator::equal, QStringLiteral("x' OR '1'='1")}}), QStringList());
}

// An empty table has 0 pages even with a limit. Without a limit the 12 rows are one page; with a
// limit of 10, page 2 holds the remaining 2.
TEST_F(ScheduledTaskStorageTest, PagesWithAndWithoutALimit)
{
    const auto empty = waitForTask(load.call({.limit = 10}));
    EXPECT_EQ(empty.totalPages, 0);
    EXPECT_EQ(empty.totalItems, 0);
    for (int day = 1; day <= 12; ++day)
        stored(task(ScheduleEvent::shutdownPC, at(day)));
    const auto all = waitForTask(load.call());
    EXPECT_EQ(all.items.size(), 12);
    EXPECT_EQ(all.page, 1);
    EXPECT_EQ(all.totalPages, 1);
    EXPECT_EQ(all.items.first().dateTime, at(12)); // latest first
    const auto second = waitForTask(load.call({.limit = 10, .page = 2}));
    EXPECT_EQ(second.items.size(), 2);
    EXPECT_EQ(second.totalPages, 2);
}

TEST_F(ScheduledTaskStorageTest, StatementsByDateAndByIds)
{
    const TaskModel a = stored(task(ScheduleEvent::shutdownPC, at(1)));
    const TaskModel b = stored(task(ScheduleEvent::shutdownUPS, at(2)));
    stored(task(ScheduleEvent::restartUPS, at(3)));

    // A date-time text with a zone part still meets the stored text.
    EXPECT_EQ(run(ScheduledTaskListSqlUtils::updateByDate({QStringLiteral("2024-05-02 10:30:00.000 -0300"), QVariant()},
                                                          QStringLiteral("Bipe"), QStringLiteral("Diariamente"))),
              1);
    // An empty list of ids deletes nothing, rather than everything.
    EXPECT_EQ(run(ScheduledTaskListSqlUtils::remove({})), 0);
    EXPECT_EQ(run(ScheduledTaskListSqlUtils::deleteByDate(QStringLiteral("2024-05-03 10:30:00.000"))), 1);
    const auto handle = db.database();
    const SqlStatement find = ScheduledTaskListSqlUtils::findById(*b.id);
    // The changed text shows that the update by date above hit the second task, stored for 2 May.
    EXPECT_EQ(waitForTask(handle->query(find.sql, find.args)).first().value("events").toString(), QStringLiteral("Bipe"));
    // The unknown id 999 is passed over: three ids, two rows removed.
    EXPECT_EQ(run(ScheduledTaskListSqlUtils::remove({*a.id, *b.id, 999})), 2);
    EXPECT_TRUE(waitForTask(load.call()).items.isEmpty());
}

} // namespace

namespace {

// A file of the layout before month_day, its rows written as the program
// wrote them then: a monthly task's day in its date's milliseconds.
void writeVersion3File(const QString &path, const QList<QStringList> &rows, const std::string &extra = {})
{
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec((SqliteSchema::createTables() + SqliteSchema::createIndexes() + SqliteSchema::createGradeCounts()
              + SqliteSchema::createSortIndexes())
                 .toStdString());
    raw.exec(extra + "PRAGMA user_version = 3");
    for (const QStringList &row : rows) {
        SQLite::Statement insert(raw, "INSERT INTO scheduled_tasks (date_time, events, frequency, created_at) "
                                      "VALUES (?, ?, ?, '2025-01-02 03:04:05')");
        for (int i = 0; i < 3; ++i)
            insert.bind(i + 1, row.at(i).toStdString());
        insert.exec();
    }
}

// Gives the day as the program sees it after loading, wherever the file keeps it. The result is 0
// if no row has the id, which is no valid day and so fails the comparison.
int monthDayOf(const QList<ScheduledTaskListModel> &rows, int id)
{
    for (const ScheduledTaskListModel &row : rows) {
        if (row.id == id)
            return TaskDateStep::monthDayOf(row.dateTime);
    }
    return 0;
}

// A date of "2025-02-28 08:00:00.030" becomes "08:00:00.000" with 30 in month_day. Without a mark
// the column stays null and the day is that of the date, as for 31 March. Ids, events, frequencies
// and creation times must come through unchanged.
TEST_F(ScheduledTaskStorageTest, TheUpgradeMovesAMonthlyTasksDayOutOfItsDateAndKeepsEveryRow)
{
    struct Case {
        QString dateTime;
        QString frequency;
        QString upgraded;
        QVariant monthDay;
        // The day of the month the task keeps, read back (monthly tasks).
        int day;
    };
    const std::vector<Case> cases = {
        {"2025-02-28 08:00:00.030", "Mensalmente", "2025-02-28 08:00:00.000", 30, 30},
        {"2025-04-30 09:00:00.030", "Mensalmente", "2025-04-30 09:00:00.000", 30, 30},
        {"2025-02-28 09:30:00.029", "Mensalmente", "2025-02-28 09:30:00.000", 29, 29},
        {"2025-03-31 07:00:00.000", "Mensalmente", "2025-03-31 07:00:00.000", QVariant(), 31},
        {"2025-03-15 07:00:00.000", "Mensalmente", "2025-03-15 07:00:00.000", QVariant(), 15},
        // The minute of the next row: it keeps its text, and its day.
        {"2025-02-28 10:00:00.029", "Mensalmente", "2025-02-28 10:00:00.029", 29, 29},
        {"2025-02-28 10:00:00.000", "Diariamente", "2025-02-28 10:00:00.000", QVariant(), 0},
        // No mark but on a monthly task; seconds go.
        {"2025-02-28 11:00:00.030", "Diariamente", "2025-02-28 11:00:00.000", QVariant(), 0},
        {"2025-05-01 06:00:12.345", "Uma vez", "2025-05-01 06:00:00.000", QVariant(), 0},
    };
    QList<QStringList> rows;
    for (const Case &c : cases)
        rows.append({c.dateTime, QStringLiteral("Desligar PC"), c.frequency});
    writeVersion3File(db.path, rows);

    // The first query opens the file and thereby runs the upgrade; what it returns is already the
    // new layout.
    const QList<SqlRow> upgraded = db.query(QStringLiteral("SELECT * FROM scheduled_tasks ORDER BY id"));
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(),
              SqliteSchema::version);
    ASSERT_EQ(upgraded.size(), qsizetype(cases.size()));
    const auto listed = waitForTask(load.call()).items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const SqlRow &row = upgraded.at(qsizetype(i));
        SCOPED_TRACE(c.dateTime.toStdString());
        // The ids were given out in insertion order from 1, so row i belongs to case i.
        EXPECT_EQ(row.value("id").toInt(), int(i) + 1);
        EXPECT_EQ(row.value("date_time").toString(), c.upgraded);
        EXPECT_EQ(row.value("month_day"), c.monthDay);
        EXPECT_EQ(row.value("events").toString(), QStringLiteral("Desligar PC"));
        EXPECT_EQ(row.value("frequency").toString(), c.frequency);
        EXPECT_EQ(row.value("created_at").toString(), QStringLiteral("2025-01-02 03:04:05"));
        if (c.day)
            EXPECT_EQ(monthDayOf(listed, int(i) + 1), c.day);
    }

    // The minute of a marked row is taken, whatever the other task.
    EXPECT_THROW(stored(task(ScheduleEvent::quickTest, QDateTime(QDate(2025, 2, 28), QTime(8, 0)))),
                 UniqueConstraintException);
    // The row at this minute keeps day 29 and the new task would keep day 30. The differing days
    // do not make the two moments distinct.
    EXPECT_THROW(stored(task(ScheduleEvent::quickTest,
                             TaskDateStep::keepingMonthDay(QDateTime(QDate(2025, 2, 28), QTime(9, 30)), 30), {},
                             ScheduleFrequency::monthly)),
                 UniqueConstraintException);
}

// The column is added beforehand while the version stays at 3, so the upgrade fails and the
// program has to go on with the old layout. New and updated rows must then carry the day in the
// milliseconds: day 30 on 28 February is written as "08:00:00.030", and month_day stays null
// although the column is there.
TEST_F(ScheduledTaskStorageTest, AFileLeftAtTheOlderLayoutKeepsAMonthlyTasksDayInItsDate)
{
    // The upgrade cannot add a column the file already has: it stays as it is.
    writeVersion3File(db.path, {}, "ALTER TABLE scheduled_tasks ADD COLUMN month_day INTEGER;");
    const QDateTime onThe30th = TaskDateStep::keepingMonthDay(QDateTime(QDate(2025, 2, 28), QTime(8, 0)), 30);
    const TaskModel added = stored(task(ScheduleEvent::shutdownPC, onThe30th, {}, ScheduleFrequency::monthly));
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA user_version")).first().value("user_version").toInt(), 3);
    const SqlRow row = db.query(QStringLiteral("SELECT * FROM scheduled_tasks")).first();
    EXPECT_EQ(row.value("date_time").toString(), QStringLiteral("2025-02-28 08:00:00.030"));
    EXPECT_TRUE(row.value("month_day").isNull());
    EXPECT_EQ(monthDayOf(waitForTask(load.call()).items, *added.id), 30);

    TaskModel moved = added;
    moved.date = TaskDateStep::keepingMonthDay(QDateTime(QDate(2025, 4, 30), QTime(8, 0)), 30);
    // An update in the old layout must keep the day readable too, not just the first insert.
    EXPECT_EQ(waitForTask(update.call(moved)), moved);
    EXPECT_EQ(monthDayOf(waitForTask(load.call()).items, *added.id), 30);
}

} // namespace
