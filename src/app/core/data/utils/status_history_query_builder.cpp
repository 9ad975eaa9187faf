#include "app/core/data/utils/status_history_query_builder.h"

#include "app/core/data/utils/status_grade.h"

#include <QStringList>

const TableQuery &StatusHistoryQueryBuilder::table()
{
    static const TableQuery query(QStringLiteral("status_history"),
                                  {QStringLiteral("id"), QStringLiteral("input_voltage"), QStringLiteral("output_voltage"),
                                   QStringLiteral("power"), QStringLiteral("frequency"), QStringLiteral("battery_charge"),
                                   QStringLiteral("battery_voltage"), QStringLiteral("temperature"),
                                   QStringLiteral("status"), QStringLiteral("created_at")},
                                  QStringLiteral("created_at"));
    return query;
}

std::optional<QList<int>> StatusHistoryQueryBuilder::gradeCodes(const QList<FilterQuery> &filters)
{
    std::optional<QString> area;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state_area")) {
            area = filter.value.toString();
            break;
        }
    }
    // A state narrowed to an area that does not exist adds nothing.
    if (area && !StatusGrade::isArea(*area))
        return std::nullopt;
    std::optional<QList<int>> codes;
    for (const FilterQuery &filter : filters) {
        if (filter.column != QLatin1String("state"))
            continue;
        const std::optional<StatusGrade::Grade> grade = StatusGrade::named(filter.value.toString());
        if (!grade)
            continue;
        const QList<int> allowed = StatusGrade::codesOf(*grade, area);
        if (!codes) {
            codes = allowed;
            continue;
        }
        // Several state filters must all hold.
        QList<int> both;
        for (const int code : *codes)
            if (allowed.contains(code))
                both.append(code);
        codes = both;
    }
    return codes;
}

QString StatusHistoryQueryBuilder::gradeTest(const QList<int> &codes, GradeLookup lookup)
{
    QStringList numbers;
    numbers.reserve(codes.size());
    for (const int code : codes)
        numbers.append(QString::number(code));
    // A unary plus keeps SQLite from matching the indexed expression.
    return (lookup == GradeLookup::index ? QStringLiteral("(") : QStringLiteral("+(")) + StatusGrade::code()
           + QStringLiteral(") IN (") + numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

SqlCondition StatusHistoryQueryBuilder::buildQuery(const QList<FilterQuery> &filters, GradeLookup lookup)
{
    SqlCondition condition;
    const std::optional<QList<int>> codes = gradeCodes(filters);
    bool graded = false;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state_area"))
            continue;
        if (filter.column == QLatin1String("state")) {
            // The grade test stands where the first state filter stood.
            if (codes && !graded && StatusGrade::named(filter.value.toString())) {
                condition.add(gradeTest(*codes, lookup));
                graded = true;
            }
            continue;
        }
        table().addPlainCondition(condition, filter);
    }
    return condition;
}
