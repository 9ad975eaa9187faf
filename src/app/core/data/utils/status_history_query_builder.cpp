/*
 * Turns a history list's filters into the condition that selects its rows, by one of two routes
 * that have to agree. The index route intersects the state filters into one set of grade codes and
 * tests that set once, through the indexed expression. The scan route writes each state filter as
 * comparisons of the row's own values. In both, the first `state_area` filter narrows every state
 * filter, wherever it stands in the list, and filters on other columns go to the table's plain
 * conditions. A threshold changed here must also change in StatusGrade, or the two routes select
 * different rows.
 */
#include "app/core/data/utils/status_history_query_builder.h"

#include "app/core/data/utils/status_grade.h"

#include <QHash>
#include <QStringList>

namespace {

// The grades of each area as plain comparisons (the history filter's own
// thresholds): cheaper than the grade code on a row that is read anyway.
struct AreaGrades {
    const char *none;
    const char *alert;
    const char *danger;
};

const QHash<QString, AreaGrades> &statusFilters()
{
    // The input voltage grades test separate bits, so they can overlap or all fail: status 128 is
    // both "none" and "danger", 160 is "alert" and "danger", and 64 is none of the three.
    // Frequency is rounded first, so 58.4 counts as 58 (alert) and 58.5 as 59 (none).
    static const QHash<QString, AreaGrades> filters = {
        {QStringLiteral("input_voltage"), {"(status & 96) = 0", "(status & 32) <> 0", "(status & 128) <> 0"}},
        {QStringLiteral("frequency"),
         {"ROUND(frequency) BETWEEN 59 AND 61", "ROUND(frequency) IN (58, 62)",
          "(ROUND(frequency) <= 57 OR ROUND(frequency) >= 63)"}},
        {QStringLiteral("temperature"), {"temperature < 75", "(temperature >= 75 AND temperature < 95)", "temperature >= 95"}},
        {QStringLiteral("power"), {"power < 80", "(power >= 80 AND power < 100)", "power >= 100"}},
        {QStringLiteral("battery_charge"),
         {"battery_charge >= 50", "(battery_charge > 15 AND battery_charge < 50)", "battery_charge <= 15"}},
    };
    return filters;
}

// A QHash iterates in no fixed order, so this list keeps the generated SQL text the same from run
// to run. Each name must be a key of statusFilters(): a missing one would put an empty part
// between the joiners.
const QStringList &areaOrder()
{
    static const QStringList order = {QStringLiteral("power"), QStringLiteral("frequency"),
                                      QStringLiteral("input_voltage"), QStringLiteral("battery_charge"),
                                      QStringLiteral("temperature")};
    return order;
}

// Returns nullptr for an unknown grade, which scannedQuery() takes as no condition.
const char *gradeOf(const AreaGrades &grades, const QString &grade)
{
    if (grade == QLatin1String("none"))
        return grades.none;
    if (grade == QLatin1String("alert"))
        return grades.alert;
    if (grade == QLatin1String("danger"))
        return grades.danger;
    return nullptr;
}

QString gradeWithoutArea(const QString &grade)
{
    if (grade != QLatin1String("none") && grade != QLatin1String("alert") && grade != QLatin1String("danger"))
        return {};
    QStringList parts;
    for (const QString &area : areaOrder())
        parts.append(QString::fromLatin1(gradeOf(statusFilters().value(area), grade)));
    // A reading is "none" when all areas are normal, but one area is enough for the other grades:
    // 80 degrees with all else normal fails "none" and passes "alert".
    const QString joiner = grade == QLatin1String("none") ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return parts.join(joiner);
}

} // namespace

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
    // The area is settled before any state filter is looked at, since it may come later in the
    // list.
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
    // Unset and empty differ: unset means no state condition at all, while an empty list means
    // that the filters contradict each other and no row matches. Temperature "none" together with
    // temperature "danger" ends up empty.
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

SqlCondition StatusHistoryQueryBuilder::scannedQuery(const QList<FilterQuery> &filters)
{
    SqlCondition condition;
    std::optional<QString> area;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state_area")) {
            area = filter.value.toString();
            break;
        }
    }
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state_area"))
            continue;
        if (filter.column == QLatin1String("state")) {
            const QString grade = filter.value.toString();
            if (area) {
                // An unknown area or grade drops the filter instead of selecting nothing, as
                // gradeCodes() does on the index route.
                const auto grades = statusFilters().constFind(*area);
                const char *clause = grades == statusFilters().constEnd() ? nullptr : gradeOf(*grades, grade);
                if (clause)
                    condition.add(QString::fromLatin1(clause));
            } else {
                const QString clause = gradeWithoutArea(grade);
                if (!clause.isEmpty())
                    condition.add(clause);
            }
            continue;
        }
        table().addPlainCondition(condition, filter);
    }
    return condition;
}

QString StatusHistoryQueryBuilder::gradeTest(const QList<int> &codes)
{
    QStringList numbers;
    numbers.reserve(codes.size());
    for (const int code : codes)
        numbers.append(QString::number(code));
    // SQLite uses an index on an expression when the query repeats that expression, so the code is
    // taken from StatusGrade unprefixed. The codes are integers written into the text and need no
    // bound values; an empty list gives "IN ()", which SQLite accepts as false.
    return QStringLiteral("(") + StatusGrade::code()
           + QStringLiteral(") IN (") + numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

SqlCondition StatusHistoryQueryBuilder::buildQuery(const QList<FilterQuery> &filters, GradeLookup lookup)
{
    if (lookup == GradeLookup::scan)
        return scannedQuery(filters);
    SqlCondition condition;
    const std::optional<QList<int>> codes = gradeCodes(filters);
    // The codes already combine all the state filters, so one test is enough and later state
    // filters are passed over.
    bool graded = false;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state_area"))
            continue;
        if (filter.column == QLatin1String("state")) {
            // The grade test stands where the first state filter stood.
            if (codes && !graded && StatusGrade::named(filter.value.toString())) {
                condition.add(gradeTest(*codes));
                graded = true;
            }
            continue;
        }
        table().addPlainCondition(condition, filter);
    }
    return condition;
}
