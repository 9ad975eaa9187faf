#pragma once

#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"
#include "app/core/models/filter_query.h"

#include <QList>

#include <optional>

// The condition of a status-history query. Besides plain conditions on its
// columns it understands two pseudo-columns: `state` ("none", "alert",
// "danger": the grade of a stored reading) and `state_area` (one of
// "input_voltage", "temperature", "battery_charge", "frequency", "power"),
// which narrows `state` to that area and is no condition by itself.
// Frequency grades compare the rounded frequency, as it is shown.
//
// The state filters become one test of the rows' grade code (StatusGrade):
// the code is in the set every state filter allows.
class StatusHistoryQueryBuilder
{
public:
    // How the grade test may be answered: through the index on the grade
    // code (what a page in time order wants), or by looking at every row
    // read (a page sorted on a reading column, when many rows match: reading
    // them through the index would cost more than a scan).
    enum class GradeLookup { index, scan };

    static SqlCondition buildQuery(const QList<FilterQuery> &filters, GradeLookup lookup = GradeLookup::index);

    // The grade codes the state filters allow; nothing when they set no
    // condition (no state filter, an unknown grade or area).
    static std::optional<QList<int>> gradeCodes(const QList<FilterQuery> &filters);
    // "(code) IN (...)", or the same unindexable.
    static QString gradeTest(const QList<int> &codes, GradeLookup lookup = GradeLookup::index);

    static const TableQuery &table();
};
