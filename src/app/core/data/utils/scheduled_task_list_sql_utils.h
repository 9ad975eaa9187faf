#pragma once

#include "app/core/data/utils/scheduled_tasks_sql.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"

#include <QList>
#include <QString>

// The statements of the task screens and the task scheduler on
// scheduled_tasks. Every date text goes through
// SQLConnection::convertToSQLiteDateFormat, so equal date-times give equal
// texts. Updates report changed rows, never an id; they set month_day too
// when the date carries one (ScheduledTaskDate).
struct ScheduledTaskListSqlUtils {
    static SqlStatement update(int id, const ScheduledTaskDate &date, const QString &events, const QString &frequency);
    // Rewrites the row that holds the date.
    static SqlStatement updateByDate(const ScheduledTaskDate &date, const QString &events, const QString &frequency);
    static SqlStatement findById(int id);
    static SqlStatement deleteByDate(const QString &dateText);
    // Deletes the rows with these ids; an empty list deletes nothing.
    static SqlStatement remove(const QList<int> &ids);

    static const TableQuery &table();
};
