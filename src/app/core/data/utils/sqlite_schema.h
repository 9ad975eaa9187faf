#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QString>

// The database layout. Version 1: the tables, plus the created_at indexes
// that every open makes sure of (list pages and the retention delete run on
// them). Version 2 adds, without touching a table's columns, what lets a
// state filter over the whole history answer at once: an index on each
// row's grade code (StatusGrade) and time, and the number of rows of each
// day and grade code, kept by triggers on every insert, delete and update.
struct SqliteSchema {
    static constexpr int version = 2;
    static const QString &createTables();
    static const QString &createIndexes();
    // From version 1 to 2 (also on a new file): the grade index, the counts
    // table filled from the rows there are, and its triggers.
    static const QString &createGradeCounts();
    // Deletes every status_history row, and their counts, without a trigger
    // per row (a delete without condition then just empties the table); the
    // number of rows deleted. Meant to run in one transaction.
    static int clearStatusHistory(SqlExecutor &executor);
};
