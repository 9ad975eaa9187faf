#include "app/core/data/utils/status_history_count.h"

#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_history_query_builder.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A bound that compares with the stored time texts as a text and begins
// with its day (a bound that looks like a number would compare otherwise).
bool isDayBound(const QString &bound)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    return day.match(bound).hasMatch();
}

qint64 countOf(SqlExecutor &executor, const QString &sql, const QVariantList &args)
{
    const QList<SqlRow> rows = executor.query(sql, args);
    return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
}

} // namespace

StatusHistoryCount::StatusHistoryCount(const QList<FilterQuery> &filters)
    : m_plain(StatusHistoryQueryBuilder::table().countStatement(StatusHistoryQueryBuilder::buildQuery(filters))),
      m_codes(StatusHistoryQueryBuilder::gradeCodes(filters))
{
    bool byDays = true;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state") || filter.column == QLatin1String("state_area"))
            continue;
        const bool start = filter.op == SqlOperator::greaterThanOrEqual;
        std::optional<QString> &bound = start ? m_from : m_to;
        if (filter.column != QLatin1String("created_at") || bound
            || (!start && filter.op != SqlOperator::lessThanOrEqual)) {
            byDays = false;
            break;
        }
        bound = SqlValueText::conditionValue(filter.value, true);
        if (!isDayBound(*bound)) {
            byDays = false;
            break;
        }
    }
    // Without any condition the plain count is SQLite's own quick count.
    m_byDays = byDays && (m_codes || m_from || m_to);
}

qint64 StatusHistoryCount::run(SqlExecutor &executor) const
{
    if (!m_byDays || executor.schemaVersion() != SqliteSchema::version)
        return countOf(executor, m_plain.sql, m_plain.args);
    return byDays(executor);
}

qint64 StatusHistoryCount::byDays(SqlExecutor &executor) const
{
    // Rows counted one by one: those in [m_from, m_to] and below `below`.
    const auto rowsIn = [&](std::optional<QString> from, const std::optional<QString> &below,
                            const std::optional<QString> &to) {
        SqlCondition condition;
        if (from)
            condition.add(QStringLiteral("created_at >= ?"), {*from});
        if (below)
            condition.add(QStringLiteral("created_at < ?"), {*below});
        if (to)
            condition.add(QStringLiteral("created_at <= ?"), {*to});
        if (m_codes)
            condition.add(StatusHistoryQueryBuilder::gradeTest(*m_codes));
        return countOf(executor, QStringLiteral("SELECT COUNT(*) FROM status_history") + condition.whereClause(),
                       condition.args);
    };
    const std::optional<QString> firstDay = m_from ? std::optional(m_from->left(10)) : std::nullopt;
    const std::optional<QString> lastDay = m_to ? std::optional(m_to->left(10)) : std::nullopt;
    if (firstDay && lastDay && *firstDay >= *lastDay)
        return rowsIn(m_from, std::nullopt, m_to);

    // The days strictly between the bounds' days hold only rows inside them.
    SqlCondition whole;
    if (firstDay)
        whole.add(QStringLiteral("day > ?"), {*firstDay});
    if (lastDay)
        whole.add(QStringLiteral("day < ?"), {*lastDay});
    if (m_codes) {
        QStringList codes;
        for (const int code : *m_codes)
            codes.append(QString::number(code));
        whole.add(QStringLiteral("grade IN (") + codes.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    qint64 total = countOf(executor,
                           QStringLiteral("SELECT COALESCE(SUM(rows), 0) FROM status_history_grade_counts")
                               + whole.whereClause(),
                           whole.args);
    if (firstDay) {
        // The first day's rows are those below the next day there is.
        const QList<SqlRow> next = executor.query(
            QStringLiteral("SELECT MIN(day) AS next FROM status_history_grade_counts WHERE day > ?"), {*firstDay});
        const QVariant nextDay = next.isEmpty() ? QVariant() : next.first().value(QStringLiteral("next"));
        total += rowsIn(m_from, nextDay.isNull() ? std::nullopt : std::optional(nextDay.toString()), m_to);
    }
    if (lastDay)
        total += rowsIn(*lastDay, std::nullopt, m_to);
    return total;
}
