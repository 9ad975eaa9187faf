#pragma once

#include <QString>

// The comparison of a filter condition, in index order.
enum class SqlOperator {
    equal,
    notEqual,
    greaterThan,
    greaterThanOrEqual,
    lessThan,
    lessThanOrEqual,
    isIn,
    notIn,
    like,
    notLike,
    isNull,
    isNotNull,
    between,
    and_,
    or_,
};

// The SQL text the operator stands for ("==", "<>", ..., "OR").
QString sqlOperatorText(SqlOperator op);
