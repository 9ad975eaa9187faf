#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/table_page_request.h"

#include <QList>
#include <QString>

#include <limits>
#include <optional>

// One page of the status history sorted on a reading column, in the order of
// that column, then the reading's time, then id, all in the sort's direction.
//
// With many matching rows it reads, for each grade code that the filters
// allow and the chosen days hold, the first rows of that code in order
// through the column's sort index (SqliteSchema::createSortIndexes), and
// merges them: a page costs about the same whatever the filter's share of the
// history. With few matching rows (at most 20,000) it reads them all through
// the time or grade index and sorts them, which is then cheaper.
class StatusHistorySortedPage
{
public:
    // From this many matching rows on, a page is merged from the sort index:
    // with more, reading every matching row to sort them costs more than the
    // merge (past this many, through the grade index, they are no longer
    // found one by one but by a scan of the whole table).
    static constexpr qint64 DefaultMergedFrom = 20000;
    // Deeper than this many rows a jump to a page is left to OFFSET paging.
    static constexpr qint64 MostSkipped = 10000;

    // A reader for a sort on one of SqliteSchema::sortedColumns() of a paged
    // request whose filters hold only time bounds (created_at >= and <=) and
    // state filters; nothing for any other load.
    // Rows read from the sort index at a time, for each grade code.
    static constexpr int DefaultStepRows = 2000;

    static std::optional<StatusHistorySortedPage> of(const QList<FilterQuery> &filters, const TablePageRequest &request,
                                                     qint64 mergedFrom = DefaultMergedFrom,
                                                     int stepRows = DefaultStepRows);

    // The page's rows in page order (the columns of the table), given the
    // number of rows the filters select; nothing when the file has no sort
    // indexes or the page lies too deep (the caller then reads it its own way).
    std::optional<QList<SqlRow>> read(SqlExecutor &executor, qint64 total) const;

private:
    StatusHistorySortedPage() = default;

    // Where a read starts and which way it goes.
    struct Access {
        bool backwards = false;  // read against the sort, rows then reversed
        bool inclusive = false;  // the key row itself belongs to the page
        std::optional<SqlRow> key; // the row the read continues from
        qint64 skip = 0;
        qint64 limit = 0;
    };

    // One row's place in the order: its value, its time as the index holds
    // it, its id.
    struct Entry {
        static constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        static constexpr qint64 highest = std::numeric_limits<qint64>::max();
        double value = 0;
        qint64 time = 0;
        qint64 id = 0;
        static Entry of(const SqlRow &row, const QString &column);
        bool before(const Entry &other) const;
    };
    std::optional<Access> accessFor(SqlExecutor &executor, qint64 total) const;
    QString orderBy(bool ascending, bool plainColumn) const;
    // The rows after `key` in the order (from it with `inclusive`).
    SqlCondition keyCondition(const std::optional<Entry> &key, bool inclusive, bool ascending) const;
    QList<SqlRow> merged(SqlExecutor &executor, const Access &access, bool ascending) const;
    QList<SqlRow> sorted(SqlExecutor &executor, const Access &access, bool ascending, qint64 total) const;
    QList<int> presentCodes(SqlExecutor &executor) const;

    QList<FilterQuery> m_filters;
    TablePageRequest m_request;
    QString m_column;
    std::optional<QString> m_from; // time bounds, as the stored texts compare
    std::optional<QString> m_to;
    std::optional<QList<int>> m_codes;
    qint64 m_mergedFrom = DefaultMergedFrom;
    int m_stepRows = DefaultStepRows;
};
