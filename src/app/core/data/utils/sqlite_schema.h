#pragma once

#include <QString>

// The database layout: version 1 and its tables, plus the created_at
// indexes that every open makes sure of (list pages and the retention
// delete run on them).
struct SqliteSchema {
    static constexpr int version = 1;
    static const QString &createTables();
    static const QString &createIndexes();
};
