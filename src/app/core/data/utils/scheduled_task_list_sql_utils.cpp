/*
 * Builds the scheduled_tasks statements as SQL text plus the values for its placeholders, without
 * running them. Both updates share rewrite() for their SET list and append their WHERE clause and
 * its value afterwards. Placeholders are matched by position, so clauses and values have to be
 * added in the same order.
 */
#include "app/core/data/utils/scheduled_task_list_sql_utils.h"

#include "app/core/data/utils/sql_connection.h"

namespace {

// The SET list of a rewrite and its values.
SqlStatement rewrite(const ScheduledTaskDate &date, const QString &events, const QString &frequency)
{
    SqlStatement set{QStringLiteral("UPDATE scheduled_tasks SET date_time = ?, events = ?, frequency = ?"),
                     {SQLConnection::convertToSQLiteDateFormat(date.dateText), events, frequency}};
    // A set monthDay that holds a null QVariant still adds the column and so writes NULL, clearing
    // an earlier day; without one the column goes unnamed, as an older file lacks it.
    if (date.monthDay) {
        set.sql += QStringLiteral(", month_day = ?");
        set.args.append(*date.monthDay);
    }
    return set;
}

} // namespace

SqlStatement ScheduledTaskListSqlUtils::update(int id, const ScheduledTaskDate &date, const QString &events,
                                               const QString &frequency)
{
    SqlStatement statement = rewrite(date, events, frequency);
    statement.sql += QStringLiteral(" WHERE id = ?");
    statement.args.append(id);
    return statement;
}

SqlStatement ScheduledTaskListSqlUtils::updateByDate(const ScheduledTaskDate &date, const QString &events,
                                                     const QString &frequency)
{
    SqlStatement statement = rewrite(date, events, frequency);
    statement.sql += QStringLiteral(" WHERE date_time = ?");
    // The same text is set and searched for, so the row's date_time stays as it was and only the
    // other columns change.
    statement.args.append(SQLConnection::convertToSQLiteDateFormat(date.dateText));
    return statement;
}

SqlStatement ScheduledTaskListSqlUtils::findById(int id)
{
    return {QStringLiteral("SELECT * FROM scheduled_tasks WHERE id = ?"), {id}};
}

SqlStatement ScheduledTaskListSqlUtils::deleteByDate(const QString &dateText)
{
    return {QStringLiteral("DELETE FROM scheduled_tasks WHERE date_time = ?"),
            {SQLConnection::convertToSQLiteDateFormat(dateText)}};
}

SqlStatement ScheduledTaskListSqlUtils::remove(const QList<int> &ids)
{
    // WHERE 0 holds for no row, so the caller still gets a statement that can run.
    if (ids.isEmpty())
        return {QStringLiteral("DELETE FROM scheduled_tasks WHERE 0"), {}};
    QStringList marks;
    QVariantList args;
    // Ids 3 and 7 give "id IN (?, ?)" with 3 and 7 bound.
    for (const int id : ids) {
        marks.append(QStringLiteral("?"));
        args.append(id);
    }
    return {QStringLiteral("DELETE FROM scheduled_tasks WHERE id IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
            args};
}

const TableQuery &ScheduledTaskListSqlUtils::table()
{
    static const TableQuery query(QStringLiteral("scheduled_tasks"),
                                  {QStringLiteral("id"), QStringLiteral("date_time"), QStringLiteral("events"),
                                   QStringLiteral("frequency"), QStringLiteral("created_at")},
                                  QStringLiteral("date_time"));
    return query;
}
