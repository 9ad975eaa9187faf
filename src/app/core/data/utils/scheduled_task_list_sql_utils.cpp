#include "app/core/data/utils/scheduled_task_list_sql_utils.h"

#include "app/core/data/utils/sql_connection.h"

SqlStatement ScheduledTaskListSqlUtils::update(int id, const QString &dateText, const QString &events,
                                               const QString &frequency)
{
    return {QStringLiteral("UPDATE scheduled_tasks SET date_time = ?, events = ?, frequency = ? WHERE id = ?"),
            {SQLConnection::convertToSQLiteDateFormat(dateText), events, frequency, id}};
}

SqlStatement ScheduledTaskListSqlUtils::updateByDate(const QString &dateText, const QString &events,
                                                     const QString &frequency)
{
    const QString date = SQLConnection::convertToSQLiteDateFormat(dateText);
    return {QStringLiteral("UPDATE scheduled_tasks SET date_time = ?, events = ?, frequency = ? WHERE date_time = ?"),
            {date, events, frequency, date}};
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
    if (ids.isEmpty())
        return {QStringLiteral("DELETE FROM scheduled_tasks WHERE 0"), {}};
    QStringList marks;
    QVariantList args;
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
