#pragma once

#include "app/core/data/utils/sql_operator.h"

#include <QString>
#include <QVariant>

// One condition of a history-table query: column, comparison, value (a text,
// a number, a boolean or a local date-time).
struct FilterQuery {
    QString column;
    SqlOperator op = SqlOperator::equal;
    QVariant value;

    bool operator==(const FilterQuery &) const = default;
};
