/*
 * Turns each filter into one term of an SQL condition: a fixed pattern, an escaped prefix match or
 * the table's plain comparison. The checks run in that order, so the minutes text takes the fixed
 * pattern whatever its operator.
 */
#include "events_and_failures/src/data/utils/events_and_failures_query_builder.h"

#include "app/core/data/utils/history_table_queries.h"

#include <stdexcept>

namespace {

// A minutes test is stored as "Teste bateria (<minutes>m)".
const char minutesCondition[] = "event_description LIKE 'Teste bateria (%m)'";

// The value as a LIKE prefix: its own wildcards are taken literally.
QString prefixPattern(const QString &value)
{
    QString escaped = value;
    // Backslashes go first, otherwise those added for % and _ would be doubled too. For example,
    // 5%_a becomes 5\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

} // namespace

const QString &EventsAndFailuresQueryBuilder::minutesTestText()
{
    static const QString text = QStringLiteral("Teste bateria (minutos)");
    return text;
}

const TableQuery &EventsAndFailuresQueryBuilder::table() { return HistoryTableQueries::eventsAndFailures(); }

SqlCondition EventsAndFailuresQueryBuilder::build(const QList<FilterQuery> &filters)
{
    SqlCondition condition;
    for (const FilterQuery &filter : filters) {
        // Needs no bound value. "Teste bateria (5m)" matches the pattern, while "Teste bateria
        // (10s)" does not, as it ends in "s)".
        if (filter.column == QLatin1String("event_description") && filter.value.typeId() == QMetaType::QString
            && filter.value.toString() == minutesTestText()) {
            condition.add(QString::fromLatin1(minutesCondition));
            continue;
        }
        if (filter.op == SqlOperator::like) {
            // A column name cannot be bound and goes into the SQL text itself, so it must be a
            // known column; the value is bound.
            if (!table().hasColumn(filter.column))
                throw std::invalid_argument("No column \"" + filter.column.toStdString() + "\" in events_and_failures");
            condition.add(filter.column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {prefixPattern(filter.value.toString())});
            continue;
        }
        table().addPlainCondition(condition, filter);
    }
    return condition;
}
