#pragma once

#include "app/core/data/services/sqlite/sqlite_database.h"
#include "app/core/data/utils/sql_condition.h"
#include "app/core/models/filter_query.h"
#include "app/core/models/list_response_model.h"
#include "app/core/models/table_page_request.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

// How a load counts its rows and which condition it reads its page with,
// for a table that has its own ways.
struct TableLoadPlan {
    // The number of rows the load's condition selects; empty: a COUNT(*)
    // with that condition.
    std::function<qint64(SqlExecutor &)> count;
    // The condition the page is read with, given that number; empty: the
    // load's condition. It must select the same rows.
    std::function<SqlCondition(qint64 total)> pageCondition;
    // The page's rows in page order, read the table's own way, given that
    // number; empty, or nothing returned: read with the page condition.
    std::function<std::optional<QList<SqlRow>>(SqlExecutor &, qint64 total)> readPage;
};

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

    // How one page is read: the statement, and whether it reads the page
    // backwards (its rows then come reversed).
    struct PagePlan {
        SqlStatement statement;
        bool reversed = false;
    };

    // The statement of the page `request` asks for. With `request.from` for
    // the same sort and rows per page, the page after, before or equal to
    // that one continues from its first or last row; with `total` known, the
    // last page is read backwards from the end; page 1 starts at the top;
    // any other page skips rows. Throws std::invalid_argument for a column
    // that is not the table's.
    PagePlan pagePlan(const SqlCondition &condition, const TablePageRequest &request, std::optional<int> total) const;

    // The page's keys from its rows in order (absent for no row).
    std::optional<TablePageKeys> keysOf(const QList<SqlRow> &rows, const TablePageRequest &request) const;

    // Reads one page, and counts the rows the condition selects unless
    // `request.knownTotal` gives that count, in one database request; maps
    // every row. The page count is ceiling(total / rows per page), or 1
    // without a limit. `how` may give the table's own count and page
    // condition.
    template <typename T, typename MapRow>
    QCoro::Task<ListResponseModel<T>> load(SqliteDatabase &database, SqlCondition condition,
                                           TablePageRequest request, MapRow mapRow, TableLoadPlan how = {}) const
    {
        if (request.rowsPerPage)
            request.rowsPerPage = std::max(1, *request.rowsPerPage);
        request.page = std::max(1, request.page);
        // Invalid sort columns fail here, on the caller's side.
        (void)pagePlan(condition, request, request.knownTotal);
        const SqlStatement count = countStatement(condition);
        struct Result {
            QList<SqlRow> rows;
            qint64 count = 0;
            std::optional<TablePageKeys> keys;
        };
        // Nothing of `this` is used after the request: the table may be a
        // temporary.
        auto querying = database.run([table = *this, condition, request, count, how](SqlExecutor &executor) {
            Result r;
            std::optional<int> total = request.knownTotal;
            if (!total && how.count) {
                total = static_cast<int>(how.count(executor));
            } else if (!total) {
                const QList<SqlRow> counted = executor.query(count.sql, count.args);
                total = counted.isEmpty() ? 0
                                          : static_cast<int>(counted.first().value(QStringLiteral("COUNT(*)")).toLongLong());
            }
            r.count = *total;
            std::optional<QList<SqlRow>> own = how.readPage ? how.readPage(executor, *total) : std::nullopt;
            if (own) {
                r.rows = std::move(*own);
            } else {
                const PagePlan plan =
                    table.pagePlan(how.pageCondition ? how.pageCondition(*total) : condition, request, total);
                r.rows = executor.query(plan.statement.sql, plan.statement.args);
                if (plan.reversed)
                    std::reverse(r.rows.begin(), r.rows.end());
            }
            r.keys = table.keysOf(r.rows, request);
            return r;
        });
        const Result result = co_await querying;
        ListResponseModel<T> response;
        response.items.reserve(result.rows.size());
        for (const SqlRow &row : result.rows)
            response.items.append(mapRow(row));
        response.page = request.page;
        response.totalItems = static_cast<int>(result.count);
        response.totalPages =
            request.rowsPerPage ? ListResponseModel<T>::pageCount(response.totalItems, *request.rowsPerPage) : 1;
        response.keys = result.keys;
        co_return response;
    }

    // The same without a known count or keys: a plain page and its count.
    template <typename T, typename MapRow>
    QCoro::Task<ListResponseModel<T>> load(SqliteDatabase &database, SqlCondition condition,
                                           std::optional<QString> orderBy, bool isAsc, std::optional<int> limit,
                                           int page, MapRow mapRow) const
    {
        TablePageRequest request;
        request.rowsPerPage = limit;
        request.page = page;
        request.isAsc = isAsc;
        request.orderBy = std::move(orderBy);
        return load<T>(database, std::move(condition), std::move(request), std::move(mapRow));
    }

private:
    QString m_table;
    QStringList m_columns;
    QString m_defaultOrder;
};
