/*
 * Describes the list queries of two history tables by table name, column names and the creation
 * time column. Each description is built on the first call of its function and the same object is
 * returned by reference afterwards, so callers share it and need not keep a copy.
 */
#include "app/core/data/utils/history_table_queries.h"

const TableQuery &HistoryTableQueries::eventsAndFailures()
{
    static const TableQuery query(QStringLiteral("events_and_failures"),
                                  {QStringLiteral("id"), QStringLiteral("event_description"),
                                   QStringLiteral("alert_description"), QStringLiteral("is_failure"),
                                   QStringLiteral("created_at")},
                                  QStringLiteral("created_at"));
    return query;
}

const TableQuery &HistoryTableQueries::autonomyTests()
{
    static const TableQuery query(QStringLiteral("autonomy_tests"),
                                  {QStringLiteral("id"), QStringLiteral("duration"), QStringLiteral("test_performed"),
                                   QStringLiteral("created_at")},
                                  QStringLiteral("created_at"));
    return query;
}
