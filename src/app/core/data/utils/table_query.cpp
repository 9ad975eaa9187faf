#include "app/core/data/utils/table_query.h"

#include "app/core/data/utils/sql_value_text.h"

#include <stdexcept>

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
        condition.add(filter.column + QLatin1Char(' ') + sqlOperatorText(filter.op) + QStringLiteral(" ?"),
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
    condition.add(QStringLiteral("id <= ?"), {maxId});
    if (after) {
        // Written so that the first term alone bounds the order column's
        // index range: "order < v OR (order = v AND id < i)".
        condition.add(m_defaultOrder + QStringLiteral(" <= ? AND (") + m_defaultOrder + QStringLiteral(" < ? OR id < ?)"),
                      {after->order, after->order, after->id});
    }
    SqlStatement statement;
    statement.sql = QStringLiteral("SELECT * FROM ") + m_table + condition.whereClause() + QStringLiteral(" ORDER BY ")
                    + m_defaultOrder + QStringLiteral(" DESC, id DESC LIMIT ?");
    statement.args = condition.args;
    statement.args << std::max(1, limit);
    return statement;
}
