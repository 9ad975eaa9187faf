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
    // How the grade test is answered: through the index on the grade code
    // (what a page in time order wants), or on every row read, as plain
    // comparisons of its values (a page sorted on a reading column when many
    // rows match, an export: reading them through the index would cost more
    // than a scan, and the comparisons cost less than the code per row).
    enum class GradeLookup { index, scan };

    static SqlCondition buildQuery(const QList<FilterQuery> &filters, GradeLookup lookup = GradeLookup::index);

    // The grade codes the state filters allow; nothing when they set no
    // condition (no state filter, an unknown grade or area).
    static std::optional<QList<int>> gradeCodes(const QList<FilterQuery> &filters);
    // "(code) IN (...)": the indexed expression and the codes.
    static QString gradeTest(const QList<int> &codes);

    static const TableQuery &table();

private:
    static SqlCondition scannedQuery(const QList<FilterQuery> &filters);
};
