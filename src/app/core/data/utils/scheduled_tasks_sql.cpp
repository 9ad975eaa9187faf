/*
 * Converts a task's date to its stored columns and back, and builds its insert. of() chooses the
 * form by schema version, and add() follows it through monthDay: no value means a file without the
 * column.
 */
#include "app/core/data/utils/scheduled_tasks_sql.h"

#include "app/core/data/utils/sql_connection.h"
#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/utils/task_date_step.h"

ScheduledTaskDate ScheduledTaskDate::of(const QDateTime &date, ScheduleFrequency frequency, int schemaVersion)
{
    if (schemaVersion < SqliteSchema::taskMonthDayVersion)
        return {SqlValueText::dateTime(date), std::nullopt};
    // The day is taken from the date as given, before wholeMinute. Other frequencies get a null
    // QVariant, which still counts as a value and ends up as NULL.
    const QVariant monthDay =
        frequency == ScheduleFrequency::monthly ? QVariant(TaskDateStep::monthDayOf(date)) : QVariant();
    return {SqlValueText::dateTime(TaskDateStep::wholeMinute(date)), monthDay};
}

QDateTime ScheduledTaskDate::read(const QDateTime &dateTime, const QVariant &monthDay)
{
    // A null day also covers an older file's rows, whose milliseconds must survive as they are.
    if (monthDay.isNull() || !dateTime.isValid())
        return dateTime;
    return TaskDateStep::storedMonthly(TaskDateStep::wholeMinute(dateTime), monthDay.toInt());
}

SqlStatement ScheduledTasksSql::add(const ScheduledTaskDate &date, const QString &events, const QString &frequency)
{
    const QString dateText = SQLConnection::convertToSQLiteDateFormat(date.dateText);
    if (!date.monthDay)
        return {QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency) VALUES (?, ?, ?)"),
                {dateText, events, frequency}};
    return {QStringLiteral("INSERT INTO scheduled_tasks (date_time, events, frequency, month_day) VALUES (?, ?, ?, ?)"),
            {dateText, events, frequency, *date.monthDay}};
}
