#pragma once

#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"
#include "app/core/models/filter_query.h"

#include <QList>

// The condition of a status-history query. Besides plain conditions on its
// columns it understands two pseudo-columns: `state` ("none", "alert",
// "danger": the grade of a stored reading) and `state_area` (one of
// "input_voltage", "temperature", "battery_charge", "frequency", "power"),
// which narrows `state` to that area and is no condition by itself.
// Frequency grades compare the rounded frequency, as it is shown.
class StatusHistoryQueryBuilder
{
public:
    static SqlCondition buildQuery(const QList<FilterQuery> &filters);

    static const TableQuery &table();
};
