#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QString>
#include <QStringList>

// The database layout. Version 1: the tables, plus the created_at indexes
// that every open makes sure of (list pages and the retention delete run on
// them). Version 2 adds, without touching a table's columns, what lets a
// state filter over the whole history answer at once: an index on each
// row's grade code (StatusGrade) and time, and the number of rows of each
// day and grade code, kept by triggers on every insert, delete and update.
// Version 3 adds, again without touching a column, one index per reading
// column on the grade code, that column and the reading's time, so that a
// page sorted on that column under any filter reads only its own rows.
// Version 4 gives scheduled_tasks a column month_day for the day a monthly
// task keeps (ScheduledTaskDate), which version 3 marked in date_time's
// milliseconds, and puts every date_time on its whole minute.
struct SqliteSchema {
    static constexpr int version = 4;
    // The first versions with the grade counts, the sort indexes and the
    // tasks' month_day.
    static constexpr int gradeCountsVersion = 2;
    static constexpr int sortIndexesVersion = 3;
    static constexpr int taskMonthDayVersion = 4;
    static const QString &createTables();
    // The readings' table under the name `table`, and its columns in order.
    static QString createStatusHistory(const QString &table);
    static const QStringList &statusHistoryColumns();
    // The indexes of the current layout on a readings' table named `table`:
    // each named after the table (`table`_created_at, _grade, _sort_<column>).
    static QString createStatusHistoryIndexes(const QString &table);
    // The grade counts of a readings' table (`table`_grade_counts), empty,
    // and the triggers (`table`_counted, _uncounted, _recounted) that keep
    // them with every insert, delete and update of its rows.
    static QString gradeCountsOf(const QString &table);
    static QString createGradeCountsTable(const QString &table);
    static QString createGradeCountTriggers(const QString &table);
    static const QString &createIndexes();
    // The created_at indexes of the events and autonomy-test tables, which
    // stay small enough to be made at any open.
    static const QString &createEventIndexes();
    // From version 1 to 2 (also on a new file): the grade index, the counts
    // table filled from the rows there are, and its triggers.
    static const QString &createGradeCounts();
    // From version 2 to 3 (also on a new file): the sort index of every
    // reading column (`sortIndexOf`).
    static const QString &createSortIndexes();
    static QString createSortIndexesOn(const QString &table);
    static QString createGradeIndex(const QString &table);
    // From version 3 to 4 (also on a new file): month_day added, the day a
    // monthly row marked in its milliseconds moved there, and every
    // date_time set to its whole minute, every row and column kept. A row
    // whose minute another row holds keeps its date_time text (its day is
    // moved all the same), as UNIQUE allows no other way to keep both.
    static const QString &addTaskMonthDay();
    // The reading columns a status-history page can be sorted on through an
    // index of their own.
    static const QStringList &sortedColumns();
    static QString sortIndexOf(const QString &column);
    // The grade code as the sort indexes hold it: written apart from the
    // grade index's expression, so that SQLite never takes a sort index for
    // a grade test that the grade index answers in time order.
    static QString sortCode(const QString &row = {});
    // The reading's time as the sort indexes hold it: seconds since the
    // epoch (0 for a time SQLite cannot read), in a quarter of the text's
    // room; `row` as in StatusGrade::code.
    static QString sortTime(const QString &row = {});
    // Deletes every status_history row, and their counts, without a trigger
    // per row (a delete without condition then just empties the table); the
    // number of rows deleted. Meant to run in one transaction.
    static int clearStatusHistory(SqlExecutor &executor);
};
