/*
 * Reads a scheduled_tasks row back and lays it out for export. The execution time is put together
 * from two columns, while the events and frequency texts pass through unchanged.
 */
#include "app/core/models/scheduled_task_list_model.h"

#include "app/core/data/utils/scheduled_tasks_sql.h"
#include "app/core/data/utils/sql_value_text.h"

ScheduledTaskListModel ScheduledTaskListModel::fromSQLite(const SqlRow &row)
{
    ScheduledTaskListModel model;
    model.id = row.value(QStringLiteral("id")).toInt();
    // date_time is parsed first and then handed over with month_day; the result of
    // ScheduledTaskDate::read, not the parsed column, becomes dateTime.
    model.dateTime = ScheduledTaskDate::read(SqlValueText::parseDateTime(row.value(QStringLiteral("date_time")).toString()),
                                             row.value(QStringLiteral("month_day")));
    model.events = row.value(QStringLiteral("events")).toString();
    model.frequency = row.value(QStringLiteral("frequency")).toString();
    return model;
}

QVariantMap ScheduledTaskListModel::toMap() const
{
    // An invalid dateTime is exported as an empty text.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("dateTime"), dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
        {QStringLiteral("events"), events},
        {QStringLiteral("frequency"), frequency},
    };
}

const QList<QPair<QString, QString>> &ScheduledTaskListModel::columns()
{
    // The keys must match those of toMap, where id stands without a header. The list is static, so
    // the returned reference stays valid after the call.
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("dateTime"), QStringLiteral("Data & Hora da Execução")},
        {QStringLiteral("events"), QStringLiteral("Eventos")},
        {QStringLiteral("frequency"), QStringLiteral("Frequência")},
    };
    return list;
}
