#pragma once

#include "app/core/data/services/sqlite/sqlite_database.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The paged select and count of one list table. Column and sort names are
// accepted only from the table's own column list (std::invalid_argument
// otherwise); every value is bound.
class TableQuery
{
public:
    TableQuery(QString table, QStringList columns, QString defaultOrder);

    const QString &table() const { return m_table; }
    bool hasColumn(const QString &column) const { return m_columns.contains(column); }
    // The column a list is sorted on when none is chosen.
    const QString &defaultOrder() const { return m_defaultOrder; }

    // Adds "column op ?" with the value bound as text (created_at bounds in
    // the stored "yyyy-MM-dd HH:mm:ss" form). Only single-value comparisons
    // and the two null tests are accepted.
    void addPlainCondition(SqlCondition &condition, const FilterQuery &filter) const;

    // All columns, ordered by `orderBy` (default the table's time column),
    // then by id in the same direction so equal times never swap pages; at
    // most `limit` rows from page `page` (both taken as at least 1), or every
    // row without a limit.
    SqlStatement rowStatement(const SqlCondition &condition, const std::optional<QString> &orderBy, bool isAsc,
                              std::optional<int> limit, int page) const;
    SqlStatement countStatement(const SqlCondition &condition) const;

    // "SELECT MAX(id)" of the table (one row, null when the table is empty).
    SqlStatement maxIdStatement() const;

    // Where a read in the default order, descending, stopped: that row's
    // default-order value and id.
    struct PageCursor {
        QVariant order;
        qint64 id = 0;
    };

    // The next `limit` rows (at least 1) that `condition` selects with an id
    // at most `maxId`, by the default order descending and then id
    // descending, starting right after `after` (from the first row without
    // it). Each page continues from the last row of the one before instead
    // of skipping rows, so it costs the same wherever it lies in the table,
    // and rows deleted meanwhile shift nothing.
    SqlStatement pageAfterStatement(SqlCondition condition, qint64 maxId, const std::optional<PageCursor> &after,
                                    int limit) const;

    // Runs both statements in one request and maps every row. The page count
    // is ceiling(count / limit), or 1 without a limit.
    template <typename T, typename MapRow>
    QCoro::Task<ListResponseModel<T>> load(SqliteDatabase &database, SqlCondition condition,
                                           std::optional<QString> orderBy, bool isAsc, std::optional<int> limit,
                                           int page, MapRow mapRow) const
    {
        if (limit)
            limit = std::max(1, *limit);
        page = std::max(1, page);
        const SqlStatement rows = rowStatement(condition, orderBy, isAsc, limit, page);
        const SqlStatement count = countStatement(condition);
        struct Result {
            QList<SqlRow> rows;
            qint64 count = 0;
        };
        auto querying = database.run([rows, count](SqlExecutor &executor) {
            Result r;
            r.rows = executor.query(rows.sql, rows.args);
            const QList<SqlRow> counted = executor.query(count.sql, count.args);
            r.count = counted.isEmpty() ? 0 : counted.first().value(QStringLiteral("COUNT(*)")).toLongLong();
            return r;
        });
        const Result result = co_await querying;
        ListResponseModel<T> response;
        response.items.reserve(result.rows.size());
        for (const SqlRow &row : result.rows)
            response.items.append(mapRow(row));
        response.page = page;
        response.totalItems = static_cast<int>(result.count);
        response.totalPages = limit ? ListResponseModel<T>::pageCount(response.totalItems, *limit) : 1;
        co_return response;
    }

private:
    QString m_table;
    QStringList m_columns;
    QString m_defaultOrder;
};
