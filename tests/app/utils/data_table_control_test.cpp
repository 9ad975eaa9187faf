/*
 * Covers the sort, filter and paging state held by DataTableControl, and the step that turns
 * chosen filters into query conditions. Sorting leaves the page alone, while a new filter or page
 * size returns to page one.
 */
#include "app/core/models/date_filter.h"
#include "app/core/models/time_filter.h"
#include "app/utils/data_table_control.h"

#include <gtest/gtest.h>

namespace {

TEST(DataTableControlTest, SortingTheSameColumnFlipsAndANewColumnSortsDescending)
{
    DataTableControl control;
    control.setPage(4);
    // The steps run on one control, so their order counts. created_at starts descending and
    // alternates, and power starts descending again although the last direction was ascending.
    const struct {
        const char *column;
        bool isAsc;
    } steps[] = {{"created_at", false}, {"created_at", true}, {"created_at", false}, {"created_at", true}, {"power", false}};
    for (const auto &step : steps) {
        control.onChangeOrderBy(QString::fromLatin1(step.column));
        EXPECT_EQ(control.orderBy(), QString::fromLatin1(step.column));
        EXPECT_EQ(control.isAsc(), step.isAsc) << step.column;
    }
    EXPECT_EQ(control.page(), 4);
}

TEST(DataTableControlTest, NewFiltersOrRowsPerPageGoBackToPageOneAndValuesStayAtLeastOne)
{
    DataTableControl control;
    EXPECT_EQ(control.rowsPerPage(), 10);
    // Leaves page one first, otherwise the reset would not be visible.
    control.setPage(4);
    control.onChangeFilter({FilterQuery{QStringLiteral("events"), SqlOperator::equal, QStringLiteral("Bipe")}});
    EXPECT_EQ(control.page(), 1);
    control.setPage(4);
    control.onChangeRowsPerPage(25);
    EXPECT_EQ(control.page(), 1);
    EXPECT_EQ(control.rowsPerPage(), 25);
    // Values below one are raised to one: 0 rows become 1, and page -3 becomes 1.
    control.onChangeRowsPerPage(0);
    EXPECT_EQ(control.rowsPerPage(), 1);
    control.setPage(-3);
    EXPECT_EQ(control.page(), 1);
}

TEST(FilterTypeTest, TimeFiltersNeverBecomeConditions)
{
    const QDateTime from(QDate(2024, 5, 1), QTime(10, 30));
    // Time filters stand between the others to show that the two remaining conditions keep their
    // order. The value given to copyWith reaches the query, so it holds alert and not Alerta.
    const QList<FilterType> chosen = {TimeFilter::start(QTime(8, 0)), DateFilter::start(from),
                                      TimeFilter::end(QTime(18, 0)),
                                      FilterType(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal,
                                                 QStringLiteral("Alerta"))
                                          .copyWith(QStringLiteral("alert"))};
    const QList<FilterQuery> queries = FilterType::queriesOf(chosen);
    ASSERT_EQ(queries.size(), 2);
    EXPECT_EQ(queries[0], (FilterQuery{QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, from}));
    EXPECT_EQ(queries[1], (FilterQuery{QStringLiteral("state"), SqlOperator::equal, QStringLiteral("alert")}));
    EXPECT_EQ(DateFilter::end(from).label, QStringLiteral("Até"));
    EXPECT_EQ(DateFilter::end(from).bound, DateAndTime::end);
}

} // namespace
