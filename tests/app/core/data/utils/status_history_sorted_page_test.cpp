/*
 * Compares pages of status_history read by StatusHistorySortedPage with the same pages cut from a
 * plainly sorted query, over a temporary database filled anew for each test. Small builders make
 * the filters, the fixture's expected() and count() give the reference answer through
 * StatusHistoryQueryBuilder, and the ids of both sides are compared in order. Page reads form a
 * chain: the keys taken from one page go into the request for the next, so the order of the calls
 * is part of what is checked. A second test asks only whether a reader is offered for a request,
 * without reading rows.
 */
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/data/utils/status_history_sorted_page.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

namespace {

FilterQuery gradeIs(const char *grade)
{
    return {QStringLiteral("state"), SqlOperator::equal, QString::fromLatin1(grade)};
}

FilterQuery inArea(const char *column)
{
    return {QStringLiteral("state_area"), SqlOperator::equal, QString::fromLatin1(column)};
}

FilterQuery since(const char *time)
{
    return {QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, QString::fromLatin1(time)};
}

FilterQuery until(const char *time)
{
    return {QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, QString::fromLatin1(time)};
}

// The order of the rows is kept, so comparing two lists checks the sequence as well as the
// membership.
QList<qint64> idsOf(const QList<SqlRow> &rows)
{
    QList<qint64> list;
    for (const SqlRow &row : rows)
        list.append(row.value(QStringLiteral("id")).toLongLong());
    return list;
}

// Readings of three days with many equal values, equal times, and times
// that go back now and then (a clock set back), of every grade.
class StatusHistorySortedPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto handle = db.database();
        waitForTask(handle->transaction([](SqlExecutor &executor) {
            for (int i = 0; i < 90; ++i) {
                // Neighbouring rows share a time, and each tenth row takes the value of five rows
                // earlier. For i = 8 this gives 4, for i = 9 it gives (9 - 5) / 2 = 2, so the
                // later row gets the earlier time, shared with rows 4 and 5.
                const int second = (i % 10 == 9 ? i - 5 : i) / 2;
                // The same number serves as hour and minute, so row 9 is stamped 2024-05-01
                // 02:02:00. The day moves on after 30 rows; the hour wraps at 24, so row 48 falls
                // back to 00:24 after row 47 at 23:23 on the same day. Zero padding keeps text
                // order equal to time order.
                const QString time = QStringLiteral("2024-05-%1 %2:%3:00")
                                         .arg(1 + i / 30, 2, 10, QLatin1Char('0'))
                                         .arg(second % 24, 2, 10, QLatin1Char('0'))
                                         .arg(second % 60, 2, 10, QLatin1Char('0'));
                // Short cycles give the varying columns many ties: input_voltage takes just 210 to
                // 213. The outliers recur at different periods, 5 for power, 7 for frequency, 11
                // for charge and 13 for temperature, so they meet in one row only now and then.
                // output_voltage and battery_voltage are constant.
                executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, "
                                               "frequency, battery_charge, battery_voltage, temperature, status, "
                                               "created_at) VALUES (?, 220, ?, ?, ?, 27, ?, ?, ?)"),
                                {210 + i % 4, i % 5 == 0 ? 85 : 40 + i % 3, i % 7 == 0 ? 58.0 : 59.6 + (i % 3) / 10.0,
                                 i % 11 == 0 ? 10 : 100 - (i % 4) * 0.25, i % 13 == 0 ? 96 : 40 + i % 2,
                                 i % 3 == 0 ? 32 : 0, time});
            }
        }));
    }

    // The page as the plain order gives it: every matching row sorted, then skipped.
    static QList<qint64> expected(SqlExecutor &executor, const QList<FilterQuery> &filters, const QString &column,
                                  bool isAsc, int page)
    {
        const SqlCondition condition =
            StatusHistoryQueryBuilder::buildQuery(filters, StatusHistoryQueryBuilder::GradeLookup::scan);
        const QString direction = isAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        QVariantList args = condition.args;
        // Page numbers start at 1: page 3 skips (3 - 1) * 4 = 8 rows. These two go last because
        // their placeholders follow those of the where clause.
        args << RowsPerPage << (page - 1) * RowsPerPage;
        // The unary plus keeps SQLite from using an index on the sort column, so the order comes
        // from a real sort. Ties are broken by time and then by id, in the same direction as the
        // column, so each page has one right answer.
        return idsOf(executor.query(QStringLiteral("SELECT * FROM status_history") + condition.whereClause()
                                        + QStringLiteral(" ORDER BY +") + column + direction + ", "
                                        + SqliteSchema::sortTime() + direction + ", id" + direction
                                        + QStringLiteral(" LIMIT ? OFFSET ?"),
                                    args));
    }

    static qint64 count(SqlExecutor &executor, const QList<FilterQuery> &filters)
    {
        const SqlCondition condition =
            StatusHistoryQueryBuilder::buildQuery(filters, StatusHistoryQueryBuilder::GradeLookup::scan);
        // COUNT without GROUP BY gives one row even when nothing matches, so first() has a row to
        // return.
        return executor.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history") + condition.whereClause(),
                              condition.args)
            .first()
            .value(QStringLiteral("n"))
            .toLongLong();
    }

    // Small against 90 rows: an unfiltered sort takes 23 pages, and the last one holds just two
    // rows.
    static constexpr int RowsPerPage = 4;
    TemporaryDatabase db;
};

// Merged from the sort index or sorted whole, every page of every sort under
// every kind of filter is the page of the plain order, reached from page 1
// forwards, backwards, to the last page, in place and by a jump.
TEST_F(StatusHistorySortedPageTest, EveryWayToAPageGivesThePlainOrdersPage)
{
    const QList<QList<FilterQuery>> filterCases = {
        {},
        {since("2024-05-02 00:00:00"), until("2024-05-02 23:59:59")},
        {since("2024-05-01 10:00:00")},
        {gradeIs("alert")},
        {gradeIs("none"), inArea("temperature")},
        {gradeIs("danger"), inArea("battery_charge"), until("2024-05-02 12:00:00")},
        {gradeIs("alert"), inArea("power"), since("2024-05-02")},
        {gradeIs("alert"), gradeIs("danger")}, // no row is both
    };
    // Every page read on the worker in one go; what differs is told.
    const auto handle = db.database();
    const QStringList differences = waitForTask(handle->run([&](SqlExecutor &executor) {
        QStringList found;
        // Merged in steps of 3 rows (runs of one value outside the time
        // bounds are stepped over) or of all; sorted whole.
        const struct {
            // Zero is reached by any total and 2^40 by none here, which forces one way or the
            // other. The shift needs the qint64, as a 32-bit int has no bit 40.
            qint64 mergedFrom;
            // Three is less than a page of four, so a full page takes more than one step; 1000
            // exceeds the whole table.
            int stepRows;
        } modes[] = {{0, 3}, {0, 1000}, {qint64(1) << 40, 1000}};
        for (const auto [mergedFrom, stepRows] : modes) {
            for (const QList<FilterQuery> &filters : filterCases) {
                const qint64 total = count(executor, filters);
                // Rounds up: 90 rows give 93 / 4 = 23 pages. No rows give 0 pages, hence the
                // std::max calls below.
                const int pages = int((total + RowsPerPage - 1) / RowsPerPage);
                for (const QString &column : SqliteSchema::sortedColumns()) {
                    for (const bool isAsc : {false, true}) {
                        TablePageRequest request;
                        request.rowsPerPage = RowsPerPage;
                        request.isAsc = isAsc;
                        request.orderBy = column;
                        std::optional<TablePageKeys> keys;
                        // Each call hands over the keys of the page read just before and then
                        // replaces them, so the calls below depend on their order. The keys start
                        // out unset for each column and direction.
                        const auto go = [&](int page) {
                            request.page = page;
                            request.from = keys;
                            const auto reader = StatusHistorySortedPage::of(filters, request, mergedFrom, stepRows);
                            const QList<SqlRow> rows =
                                reader ? reader->read(executor, total).value_or(QList<SqlRow>{}) : QList<SqlRow>{};
                            // Taken from the rows actually read, not from the expected ones, so
                            // the chain runs on the reader's own results.
                            keys = StatusHistoryQueryBuilder::table().keysOf(rows, request);
                            const QList<qint64> want = expected(executor, filters, column, isAsc, page);
                            // A missing reader gives no rows, which would look right on a page
                            // where none are expected; the second condition reports it there too.
                            if (idsOf(rows) != want || !reader)
                                found.append(QStringLiteral("%1 %2, filter %3 (%4 rows), %5, page %6")
                                                 .arg(column, isAsc ? "asc" : "desc")
                                                 .arg(filterCases.indexOf(filters))
                                                 .arg(total)
                                                 .arg(mergedFrom ? QStringLiteral("sorted") : QStringLiteral("merged by %1").arg(stepRows))
                                                 .arg(page));
                        };
                        go(1);
                        for (int page = 2; page <= pages; ++page)
                            go(page);
                        for (int page = pages - 1; page >= 1; --page)
                            go(page);
                        // The walk back ended on page 1, so this is the longest move. Without
                        // matching rows it asks for page 1.
                        go(std::max(1, pages)); // from the first to the last
                        go(std::max(1, pages)); // in place
                        // With all 90 rows this goes from page 23 to page 11, so the keys handed
                        // over are not those of a neighbouring page.
                        go(std::max(1, pages / 2)); // a jump
                        go(pages + 1);              // past the end: nothing
                    }
                }
            }
        }
        return found;
    }));
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StatusHistorySortedPageTest, ServesOnlyReadingColumnsUnderTimeAndStateFilters)
{
    TablePageRequest request;
    // The request is changed step by step, so each check inherits what the lines before it have
    // set.
    request.orderBy = QStringLiteral("temperature");
    EXPECT_TRUE(StatusHistorySortedPage::of({gradeIs("alert"), since("2024-05-01 10:00:00")}, request));
    EXPECT_FALSE(StatusHistorySortedPage::of({{QStringLiteral("power"), SqlOperator::greaterThan, 10}}, request));
    // The second lower bound is what is refused: a single bound with only a date is read in the
    // filter cases above.
    EXPECT_FALSE(StatusHistorySortedPage::of({since("2024-05-01"), since("2024-05-02")}, request));
    EXPECT_FALSE(StatusHistorySortedPage::of({since("yesterday")}, request));
    request.orderBy = QStringLiteral("created_at");
    EXPECT_FALSE(StatusHistorySortedPage::of({}, request));
    request.orderBy = QStringLiteral("battery_voltage");
    EXPECT_FALSE(StatusHistorySortedPage::of({}, request));
    // Replaces battery_voltage, so that column cannot be the reason for the refusal below.
    request.orderBy = QStringLiteral("power");
    request.rowsPerPage.reset(); // every row on one page
    EXPECT_FALSE(StatusHistorySortedPage::of({}, request));
}

} // namespace
