#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/filter_query.h"

#include <QList>
#include <QString>

#include <optional>

// Counts the status_history rows that a list's filters select. When the
// filters are state filters and time bounds on created_at only, and the file
// keeps its day counts (SqliteSchema), the days wholly inside the bounds are
// summed from those counts and only the rows of the first and last day are
// counted one by one, through the grade or the created_at index: a filter
// over years of history costs about what one over a day does. Otherwise it
// is a COUNT(*) of the filters' condition.
class StatusHistoryCount
{
public:
    explicit StatusHistoryCount(const QList<FilterQuery> &filters);

    qint64 run(SqlExecutor &executor) const;

private:
    qint64 byDays(SqlExecutor &executor) const;

    SqlStatement m_plain;
    bool m_byDays = false;
    std::optional<QString> m_from; // created_at >= m_from
    std::optional<QString> m_to;   // created_at <= m_to
    std::optional<QList<int>> m_codes;
};
