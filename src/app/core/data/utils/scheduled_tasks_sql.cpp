#include "app/core/data/utils/scheduled_tasks_sql.h"

#include "app/core/data/utils/sql_connection.h"

SqlStatement ScheduledTasksSql::add(const QString &dateText, const QString &events, const QString &frequency)
{
    return {QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
            {SQLConnection::convertToSQLiteDateFormat(dateText), events, frequency}};
}
