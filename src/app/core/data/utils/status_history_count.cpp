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
    if (!m_byDays || executor.schemaVersion() < SqliteSchema::gradeCountsVersion)
        return countOf(executor, m_plain.sql, m_plain.args);
    return byDays(executor);
}

qint64 StatusHistoryCount::byDays(SqlExecutor &executor) const
{
    // The rows that the grade test and `bounds` ("created_at >= ?" and the
    // like, with their values) select, counted one by one.
    const auto rowsWhere = [&](const QList<QPair<const char *, QString>> &bounds) {
        SqlCondition condition;
        for (const auto &[test, value] : bounds)
            condition.add(QStringLiteral("created_at ") + QLatin1String(test) + QStringLiteral(" ?"), {value});
        if (m_codes)
            condition.add(StatusHistoryQueryBuilder::gradeTest(*m_codes));
        return countOf(executor, QStringLiteral("SELECT COUNT(*) FROM status_history") + condition.whereClause(),
                       condition.args);
    };
    QString gradeIn;
    if (m_codes) {
        QStringList codes;
        for (const int code : *m_codes)
            codes.append(QString::number(code));
        gradeIn = QStringLiteral("grade IN (") + codes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // The counted rows of the days `days` selects ("day > ?" and the like).
    const auto counted = [&](const QList<QPair<const char *, QString>> &days) {
        SqlCondition condition;
        for (const auto &[test, value] : days)
            condition.add(QStringLiteral("day ") + QLatin1String(test) + QStringLiteral(" ?"), {value});
        if (!gradeIn.isEmpty())
            condition.add(gradeIn);
        return countOf(executor,
                       QStringLiteral("SELECT COALESCE(SUM(rows), 0) FROM status_history_grade_counts")
                           + condition.whereClause(),
                       condition.args);
    };
    // The first day after `day` that has (or had) rows.
    const auto dayAfter = [&](const QString &day) -> std::optional<QString> {
        const QList<SqlRow> next = executor.query(
            QStringLiteral("SELECT MIN(day) AS next FROM status_history_grade_counts WHERE day > ?"), {day});
        const QVariant value = next.isEmpty() ? QVariant() : next.first().value(QStringLiteral("next"));
        return value.isNull() ? std::nullopt : std::optional(value.toString());
    };
    // Whether a bound's time of day lies in the day's first half.
    const auto morning = [](const QString &bound) { return bound.mid(11) < QLatin1String("12:00"); };

    const std::optional<QString> firstDay = m_from ? std::optional(m_from->left(10)) : std::nullopt;
    const std::optional<QString> lastDay = m_to ? std::optional(m_to->left(10)) : std::nullopt;
    if (firstDay && lastDay && *firstDay >= *lastDay)
        return rowsWhere({{">=", *m_from}, {"<=", *m_to}});

    // The days strictly between the bounds' days hold only rows inside them.
    QList<QPair<const char *, QString>> between;
    if (firstDay)
        between.append({">", *firstDay});
    if (lastDay)
        between.append({"<", *lastDay});
    qint64 total = counted(between);
    // The first and last days' rows inside the bounds: those on the bound's
    // side of it, or the day's count less those on the other side, whichever
    // is the shorter part of the day.
    if (firstDay) {
        if (morning(*m_from)) {
            total += counted({{"=", *firstDay}}) - rowsWhere({{">=", *firstDay}, {"<", *m_from}});
        } else {
            QList<QPair<const char *, QString>> bounds = {{">=", *m_from}};
            if (const std::optional<QString> next = dayAfter(*firstDay))
                bounds.append({"<", *next});
            total += rowsWhere(bounds);
        }
    }
    if (lastDay) {
        if (morning(*m_to)) {
            total += rowsWhere({{">=", *lastDay}, {"<=", *m_to}});
        } else {
            QList<QPair<const char *, QString>> bounds = {{">", *m_to}};
            if (const std::optional<QString> next = dayAfter(*lastDay))
                bounds.append({"<", *next});
            total += counted({{"=", *lastDay}}) - rowsWhere(bounds);
        }
    }
    return total;
}
