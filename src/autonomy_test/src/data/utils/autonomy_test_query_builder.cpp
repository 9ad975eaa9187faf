/*
 * Turns filters into the SQL condition that both loading and exporting use, so an export selects
 * by the same rules as the list.
 */
#include "autonomy_test/src/data/utils/autonomy_test_query_builder.h"

#include "app/core/data/utils/history_table_queries.h"

namespace {

// Every test is stored by its name; the minutes tests by their minutes.
const char minutesCondition[] =
    "test_performed != 'Teste bateria (10s)' AND test_performed != 'Teste bateria (autonomia baixa)'";

} // namespace

const QString &AutonomyTestQueryBuilder::minutesValue()
{
    static const QString value = QStringLiteral("minutes");
    return value;
}

const TableQuery &AutonomyTestQueryBuilder::table() { return HistoryTableQueries::autonomyTests(); }

SqlCondition AutonomyTestQueryBuilder::buildQuery(const QList<FilterQuery> &filters)
{
    SqlCondition condition;
    for (const FilterQuery &filter : filters) {
        // The match is by substring and ignores the filter's operator: test_performed with
        // "minutes" adds the two != terms, while "Teste bateria (10s)" falls through to a plain
        // comparison.
        if (filter.column.contains(QLatin1String("test_performed")) && filter.value.typeId() == QMetaType::QString
            && filter.value.toString().contains(minutesValue())) {
            condition.add(QString::fromLatin1(minutesCondition));
            continue;
        }
        table().addPlainCondition(condition, filter);
    }
    return condition;
}
