#include "app/core/data/utils/table_query.h"

#include "app/core/data/utils/sql_value_text.h"

#include <algorithm>
#include <stdexcept>

namespace {

// "column op ?": a plain condition as addPlainCondition writes it.
QString plainClause(const QString &column, SqlOperator op)
{
    return column + QLatin1Char(' ') + sqlOperatorText(op) + QStringLiteral(" ?");
}

// What becomes of a condition's own bounds on the column a page continues
// from, on the side of the page's key.
enum class KeyedBounds {
    // Still tested on each row read, as the same comparison ("(c <= ?) IS
    // TRUE": unlike "+c" it keeps the column's affinity, so a number given
    // as text still compares as a number), but not through an index.
    tested,
    // Dropped: the key is a row the same condition selected, so every row
    // past it meets them.
    implied,
};

// The condition with its plain bounds on `column` from one side (upper: "<=",
// "<"; lower: ">=", ">") kept from ranging an index. A page that continues
// from a key on that column, from the same side, ranges on the key instead:
// the key lies within those bounds, so SQLite reads only the page's rows,
// where ranging on the condition's bound would read again every row between
// that bound and the key.
SqlCondition rangedOnKey(const SqlCondition &condition, const QString &column, bool upper, KeyedBounds bounds)
{
    const SqlOperator wide = upper ? SqlOperator::lessThanOrEqual : SqlOperator::greaterThanOrEqual;
    const SqlOperator strict = upper ? SqlOperator::lessThan : SqlOperator::greaterThan;
    const QString wideClause = plainClause(column, wide);
    const QString strictClause = plainClause(column, strict);
    SqlCondition ranged;
    qsizetype arg = 0;
    for (const QString &clause : condition.clauses) {
        const qsizetype values = clause.count(QLatin1Char('?'));
        const QVariantList args = condition.args.mid(arg, values);
        arg += values;
        if (clause != wideClause && clause != strictClause)
            ranged.add(clause, args);
        else if (bounds == KeyedBounds::tested)
            ranged.add(QLatin1Char('(') + clause + QStringLiteral(") IS TRUE"), args);
    }
    return ranged;
}

} // namespace

TableQuery::TableQuery(QString table, QStringList columns, QString defaultOrder)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_defaultOrder(std::move(defaultOrder))
{
}

void TableQuery::addPlainCondition(SqlCondition &condition, const FilterQuery &filter) const
{
    if (!hasColumn(filter.column))
        throw std::invalid_argument("No column \"" + filter.column.toStdString() + "\" in " + m_table.toStdString());
    switch (filter.op) {
    case SqlOperator::isNull:
    case SqlOperator::isNotNull:
        condition.add(filter.column + QLatin1Char(' ') + sqlOperatorText(filter.op));
        return;
    case SqlOperator::equal:
    case SqlOperator::notEqual:
    case SqlOperator::greaterThan:
    case SqlOperator::greaterThanOrEqual:
    case SqlOperator::lessThan:
    case SqlOperator::lessThanOrEqual:
    case SqlOperator::like:
    case SqlOperator::notLike:
        condition.add(plainClause(filter.column, filter.op),
                      {SqlValueText::conditionValue(filter.value, filter.column == QLatin1String("created_at"))});
        return;
    default:
        throw std::invalid_argument("\"" + sqlOperatorText(filter.op).toStdString()
                                    + "\" is not a comparison of one column with one value");
    }
}

SqlStatement TableQuery::rowStatement(const SqlCondition &condition, const std::optional<QString> &orderBy,
                                      bool isAsc, std::optional<int> limit, int page) const
{
    const QString order = orderBy.value_or(m_defaultOrder);
    if (!hasColumn(order))
        throw std::invalid_argument("Cannot sort " + m_table.toStdString() + " on \"" + order.toStdString() + "\"");
    const QString direction = isAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    SqlStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM ") + m_table + condition.whereClause() + QStringLiteral(" ORDER BY ")
                    + order + direction;
    if (order != QLatin1String("id"))
        statement.sql += QStringLiteral(", id") + direction;
    statement.args = condition.args;
    if (limit) {
        const int rows = std::max(1, *limit);
        statement.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        statement.args << rows << static_cast<qint64>(rows) * (std::max(1, page) - 1);
    }
    return statement;
}

SqlStatement TableQuery::countStatement(const SqlCondition &condition) const
{
    return {QStringLiteral("SELECT COUNT(*) FROM ") + m_table + condition.whereClause(), condition.args};
}

SqlStatement TableQuery::maxIdStatement() const
{
    return {QStringLiteral("SELECT MAX(id) AS max_id FROM ") + m_table, {}};
}

SqlStatement TableQuery::pageAfterStatement(SqlCondition condition, qint64 maxId,
                                            const std::optional<PageCursor> &after, int limit) const
{
    if (after)
        condition = rangedOnKey(condition, m_defaultOrder, true, KeyedBounds::implied);
    condition.add(QStringLiteral("id <= ?"), {maxId});
    if (after) {
        // Written so that the first term alone bounds the order column's
        // index range: "order < v OR (order = v AND id < i)". The second,
        // tested on each row, compares without the column's affinity: the
        // key is a stored value, so the result is the same, and a time text
        // is not read as a number first. With the filter's implied bound
        // dropped, a read of 500,000 rows under a date filter takes 0.19 s
        // of processor time in the sqlite3 shell instead of 0.26 s.
        condition.add(m_defaultOrder + QStringLiteral(" <= ? AND (+") + m_defaultOrder
                          + QStringLiteral(" < ? OR id < ?)"),
                      {after->order, after->order, after->id});
    }
    SqlStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM ") + m_table + condition.whereClause() + QStringLiteral(" ORDER BY ")
                    + m_defaultOrder + QStringLiteral(" DESC, id DESC LIMIT ?");
    statement.args = condition.args;
    statement.args << std::max(1, limit);
    return statement;
}

namespace {

// "o > v OR (o = v AND id > i)" and its kin, written so that the first term
// alone bounds the order column's index range.
QString keyCondition(const QString &order, bool after, bool isAsc, bool inclusive)
{
    // Reading towards larger values: ascending and after, or descending and before.
    const bool upwards = (isAsc == after);
    const QString wide = upwards ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
    const QString strict = upwards ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    const QString idTest = inclusive ? wide : strict;
    if (order == QLatin1String("id"))
        return QStringLiteral("id") + idTest;
    return order + wide + QStringLiteral(" AND (") + order + strict + QStringLiteral(" OR id") + idTest
           + QStringLiteral(")");
}

} // namespace

TableQuery::PagePlan TableQuery::pagePlan(const SqlCondition &condition, const TablePageRequest &request,
                                          std::optional<int> total) const
{
    const int page = std::max(1, request.page);
    const QString order = request.orderBy.value_or(m_defaultOrder);
    if (!hasColumn(order))
        throw std::invalid_argument("Cannot sort " + m_table.toStdString() + " on \"" + order.toStdString() + "\"");
    if (!request.rowsPerPage || page == 1)
        return {rowStatement(condition, order, request.isAsc, request.rowsPerPage, page), false};
    const int rows = std::max(1, *request.rowsPerPage);

    // Reads `limit` rows from a key on, or from the end backwards. The key
    // bounds the order column from above when the read goes towards smaller
    // values: descending forwards, ascending backwards.
    const auto keyed = [&](std::optional<QString> key, QVariantList keyArgs, bool backwards, int limit) {
        SqlCondition where =
            key ? rangedOnKey(condition, order, backwards == request.isAsc, KeyedBounds::tested) : condition;
        if (key)
            where.add(*key, keyArgs);
        const bool ascending = backwards ? !request.isAsc : request.isAsc;
        const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        SqlStatement statement;
        statement.sql = QStringLiteral("SELECT * FROM ") + m_table + where.whereClause() + QStringLiteral(" ORDER BY ")
                        + order + direction;
        if (order != QLatin1String("id"))
            statement.sql += QStringLiteral(", id") + direction;
        statement.sql += QStringLiteral(" LIMIT ?");
        statement.args = where.args;
        statement.args << std::max(1, limit);
        return PagePlan{statement, backwards};
    };
    const auto keyArgs = [&](const QVariant &value, qint64 id) {
        return order == QLatin1String("id") ? QVariantList{id} : QVariantList{value, value, id};
    };

    const std::optional<TablePageKeys> &from = request.from;
    if (from && from->orderBy == order && from->isAsc == request.isAsc && from->rowsPerPage == rows
        && !from->firstOrder.isNull() && !from->lastOrder.isNull()) {
        if (page == from->page + 1)
            return keyed(keyCondition(order, true, request.isAsc, false), keyArgs(from->lastOrder, from->lastId),
                         false, rows);
        if (page == from->page - 1)
            return keyed(keyCondition(order, false, request.isAsc, false), keyArgs(from->firstOrder, from->firstId),
                         true, rows);
        if (page == from->page)
            return keyed(keyCondition(order, true, request.isAsc, true), keyArgs(from->firstOrder, from->firstId),
                         false, rows);
    }
    if (total && page == ListResponseModel<int>::pageCount(*total, rows)) {
        const int onLastPage = *total - (page - 1) * rows;
        return keyed(std::nullopt, {}, true, onLastPage);
    }
    return {rowStatement(condition, order, request.isAsc, rows, page), false};
}

std::optional<TablePageKeys> TableQuery::keysOf(const QList<SqlRow> &rows, const TablePageRequest &request) const
{
    if (rows.isEmpty())
        return std::nullopt;
    TablePageKeys keys;
    keys.orderBy = request.orderBy.value_or(m_defaultOrder);
    keys.isAsc = request.isAsc;
    keys.rowsPerPage = request.rowsPerPage.value_or(0);
    keys.page = std::max(1, request.page);
    const QString id = QStringLiteral("id");
    keys.firstOrder = rows.first().value(keys.orderBy);
    keys.firstId = rows.first().value(id).toLongLong();
    keys.lastOrder = rows.last().value(keys.orderBy);
    keys.lastId = rows.last().value(id).toLongLong();
    return keys;
}
