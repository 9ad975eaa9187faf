#pragma once

#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"
#include "app/core/models/filter_query.h"

#include <QList>

// The condition of an autonomy_tests query, one term per filter joined by
// AND: the test "minutes" is every test that is neither the 10-second nor
// the low-battery one; any other filter compares its column with its bound
// value.
class AutonomyTestQueryBuilder
{
public:
    // The test value that stands for every minutes test.
    static const QString &minutesValue();

    // Throws std::invalid_argument for a column the table does not have.
    static SqlCondition buildQuery(const QList<FilterQuery> &filters);

    static const TableQuery &table();
};
