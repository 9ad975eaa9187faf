/*
 * Gives each filter operator its SQL spelling through one switch; without a default case, a
 * compiler that warns about unhandled enumerators points out a new one.
 */
#include "app/core/data/utils/sql_operator.h"

QString sqlOperatorText(SqlOperator op)
{
    switch (op) {
    // SQLite reads "==" as "=".
    case SqlOperator::equal: return QStringLiteral("==");
    case SqlOperator::notEqual: return QStringLiteral("<>");
    case SqlOperator::greaterThan: return QStringLiteral(">");
    case SqlOperator::greaterThanOrEqual: return QStringLiteral(">=");
    case SqlOperator::lessThan: return QStringLiteral("<");
    case SqlOperator::lessThanOrEqual: return QStringLiteral("<=");
    case SqlOperator::isIn: return QStringLiteral("IN");
    case SqlOperator::notIn: return QStringLiteral("NOT IN");
    case SqlOperator::like: return QStringLiteral("LIKE");
    case SqlOperator::notLike: return QStringLiteral("NOT LIKE");
    // This and IS NOT NULL take no right-hand operand, so no placeholder may follow.
    case SqlOperator::isNull: return QStringLiteral("IS NULL");
    case SqlOperator::isNotNull: return QStringLiteral("IS NOT NULL");
    case SqlOperator::between: return QStringLiteral("BETWEEN");
    case SqlOperator::and_: return QStringLiteral("AND");
    case SqlOperator::or_: return QStringLiteral("OR");
    }
    // Only a number cast from outside the enum gets here.
    return {};
}
