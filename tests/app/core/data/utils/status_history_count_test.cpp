/*
 * Checks that counting the status history through stored per-day grade counts gives the same
 * totals as counting the rows, and that filtered pages are read the intended way. The fixture
 * fills a temporary database with four days of readings; the tests then change the rows, count
 * with many filters and compare each total with a plain COUNT. Other tests read SQLite's query
 * plan to see whether the grade index is used, and compare a sorted page with the same page read
 * by a scan.
 */
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_history_count.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/date_filter.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

namespace {

// These four helpers build the filters as callers pass them. An area is given next to a grade and
// narrows it to one reading; the two time bounds include their own moment.
FilterQuery state(const char *grade)
{
    return {QStringLiteral("state"), SqlOperator::equal, QString::fromLatin1(grade)};
}

FilterQuery area(const char *column)
{
    return {QStringLiteral("state_area"), SqlOperator::equal, QString::fromLatin1(column)};
}

FilterQuery from(const char *time)
{
    return {QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, QString::fromLatin1(time)};
}

FilterQuery to(const char *time)
{
    return {QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, QString::fromLatin1(time)};
}

// Readings of four days, a few hours apart, of every grade now and then.
class StatusHistoryCountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto handle = db.database();
        waitForTask(handle->transaction([](SqlExecutor &executor) {
            // One reading an hour, always at half past: i = 25 falls on 2024-05-02 01:30:00. The
            // divisors 3, 5, 7, 11 and 13 share no factor, so the graded values meet in changing
            // combinations, and i = 0 has all five at once.
            for (int i = 0; i < 96; ++i) {
                const QString time = QStringLiteral("2024-05-%1 %2:30:00")
                                         .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                                         .arg(i % 24, 2, 10, QLatin1Char('0'));
                executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, "
                                               "frequency, battery_charge, battery_voltage, temperature, status, "
                                               "created_at) VALUES (220, 220, ?, ?, ?, 27, ?, ?, ?)"),
                                {i % 5 == 0 ? 85 : 40, i % 7 == 0 ? 58.0 : 60.0, i % 11 == 0 ? 10 : 100,
                                 i % 13 == 0 ? 96 : 40, i % 3 == 0 ? 32 : 0, time});
            }
        }));
    }

    qint64 plainCount(const QList<FilterQuery> &filters)
    {
        // The reference: it counts matching rows of the history itself and does not touch the
        // stored day counts.
        const SqlStatement count =
            StatusHistoryQueryBuilder::table().countStatement(StatusHistoryQueryBuilder::buildQuery(filters));
        return db.query(count.sql, count.args).first().first().toLongLong();
    }

    qint64 count(const QList<FilterQuery> &filters)
    {
        const auto handle = db.database();
        // The counter is moved into the job along with its filters, so the job does not depend on
        // the caller's list.
        return waitForTask(handle->run([counting = StatusHistoryCount(filters)](SqlExecutor &executor) {
            return counting.run(executor);
        }));
    }

    // Every filter shape against the plain count.
    void expectCountsAsPlain()
    {
        // Covers no grade, each grade alone, a grade within one area and two grades together. With
        // the eleven ranges below this makes 88 combinations.
        const QList<QList<FilterQuery>> states = {
            {}, {state("none")}, {state("alert")}, {state("danger")}, {state("alert"), area("power")},
            {state("none"), area("input_voltage")}, {state("danger"), area("battery_charge")}, {state("alert"), state("none")},
        };
        // Stored counts can answer for whole days only, so ranges that begin or end within a day
        // are the delicate ones. In the fourth, both bounds fall exactly on a reading, from i = 23
        // to i = 72, so 50 rows match before any grade filter; losing either edge would show.
        const QList<QList<FilterQuery>> ranges = {
            {},
            {from("2024-05-02 10:00:00")},
            {to("2024-05-03 10:00:00")},
            {from("2024-05-01 23:30:00"), to("2024-05-04 00:30:00")},
            {from("2024-05-02 00:00:00"), to("2024-05-02 23:59:59")}, // one day
            {from("2024-05-02 05:00:00"), to("2024-05-02 09:00:00")}, // within a day
            {from("2024-05-03 10:00:00"), to("2024-05-02 10:00:00")}, // the wrong way round
            {from("2024-05-02"), to("2024-05-03")},                   // days without a time
            {from("2024-04-01 00:00:00"), to("2024-06-01 00:00:00")}, // past both ends
            {from("2024-05-04 23:31:00")},                            // after the last row
            {from("2024-05-02 13:00:00"), to("2024-05-04 23:00:00")}, // afternoons, up to the last day
        };
        for (const auto &states : states) {
            for (const auto &range : ranges) {
                const QList<FilterQuery> filters = range + states;
                SCOPED_TRACE(::testing::Message() << "filters " << states.size() << " states, range "
                                                  << (range.isEmpty() ? "" : range.first().value.toString().toStdString())
                                                  << " .. "
                                                  << (range.size() < 2 ? "" : range.last().value.toString().toStdString()));
                EXPECT_EQ(count(filters), plainCount(filters));
            }
        }
    }

    // The query plan's details of a statement.
    QString plan(const SqlStatement &statement)
    {
        // The plan is asked for with the statement's own arguments and its steps are joined into
        // one text. The tests match SQLite's wording, so a change in that wording would fail them
        // too.
        QStringList details;
        for (const SqlRow &row : db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.args))
            details.append(row.value(QStringLiteral("detail")).toString());
        return details.join(QStringLiteral("; "));
    }

    // GoogleTest builds a new fixture for each test, so every test starts from a database holding
    // just the 96 readings.
    TemporaryDatabase db;
};

} // namespace

TEST_F(StatusHistoryCountTest, CountsWhatAPlainCountCountsForEveryFilterShape)
{
    // Makes sure there is something to count, as two totals of zero would agree as well.
    EXPECT_GT(count({state("danger")}), 0);
    expectCountsAsPlain();
}

TEST_F(StatusHistoryCountTest, TheDayCountsFollowEveryInsertDeleteUpdateAndClear)
{
    const auto handle = db.database();
    db.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, "
                             "battery_charge, battery_voltage, temperature, status, created_at) "
                             "VALUES (220, 220, 120, 60, 100, 27, 40, 128, '2024-05-03 12:00:00')"));
    // Removes the 20 readings from 00:30 to 19:30 and leaves the rest of that day, so its counts
    // have to shrink without disappearing.
    waitForTask(handle->remove(QStringLiteral("status_history"), QStringLiteral("created_at <= ?"),
                               {QStringLiteral("2024-05-01 20:00:00")}));
    // Changes the grade and the day of the same rows, and moves them to a day that had none. The
    // old day's counts must go down as the new day's go up.
    waitForTask(handle->update(QStringLiteral("UPDATE status_history SET power = 100, created_at = '2024-05-05 01:00:00' "
                                              "WHERE id % 4 = 0")));
    expectCountsAsPlain();

    // Taken before the clear, which must return the number of readings it removed.
    const qint64 rows = plainCount({});
    EXPECT_EQ(waitForTask(handle->transaction([](SqlExecutor &e) { return SqliteSchema::clearStatusHistory(e); })),
              rows);
    EXPECT_EQ(count({state("alert")}), 0);
    // The clear must leave no rows in the counts table, not merely rows with a count of zero.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS n FROM status_history_grade_counts")).first().value("n"), 0);
    // The counting goes on after a clear.
    SetUp();
    // SetUp has just been called by hand and has inserted the same 96 readings again. Comparing
    // with the plain count shows that these new rows reached the emptied counts table.
    EXPECT_EQ(count({state("alert"), from("2024-05-02 00:00:00")}), plainCount({state("alert"), from("2024-05-02 00:00:00")}));
    EXPECT_GT(count({state("alert")}), 0);
}

// The grade test must be the indexed expression itself, or every state
// filter reads the whole table again.
TEST_F(StatusHistoryCountTest, PagesAndCountsOfAStateFilterSearchTheGradeIndex)
{
    const TableQuery &table = StatusHistoryQueryBuilder::table();
    const QList<QList<FilterQuery>> filters = {
        {state("none")}, {state("alert")}, {state("danger")}, {state("alert"), area("frequency")},
        {state("none"), area("temperature")}, {from("2024-05-02 10:00:00"), state("danger"), to("2024-05-03 10:00:00")},
    };
    for (const auto &f : filters) {
        const SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(f);
        SCOPED_TRACE(condition.clauses.join(QStringLiteral(" AND ")).left(200).toStdString());
        TablePageRequest first;
        first.rowsPerPage = 10;
        // In SQLite's plans SEARCH means that an index is used to seek the matching rows, while
        // SCAN walks through all of them. Looking for the index name alone would also accept a
        // full walk of the index.
        EXPECT_TRUE(plan(table.pagePlan(condition, first, std::nullopt).statement)
                        .contains(QStringLiteral("SEARCH status_history USING INDEX status_history_grade")));
        // The next page, continuing from the shown page's last row.
        TablePageRequest next = first;
        next.page = 2;
        // Carries the sort keys and ids of the page already shown, so that the next page can
        // continue from there. The added conditions must not draw SQLite away from the grade
        // index.
        next.from = TablePageKeys{QStringLiteral("created_at"), false, 10, 1, QStringLiteral("2024-05-03 10:30:00"), 50,
                                  QStringLiteral("2024-05-03 01:30:00"), 41};
        EXPECT_TRUE(plan(table.pagePlan(condition, next, 200).statement)
                        .contains(QStringLiteral("SEARCH status_history USING INDEX status_history_grade")));
        // A first or last day's rows, counted one by one.
        SqlCondition day = condition;
        // The upper bound is the next day and is excluded, so the range ends with the day whatever
        // the last time in it is.
        day.add(QStringLiteral("created_at >= ? AND created_at < ?"), {QStringLiteral("2024-05-02 10:00:00"),
                                                                        QStringLiteral("2024-05-03")});
        EXPECT_TRUE(plan(table.countStatement(day))
                        .contains(QStringLiteral("SEARCH status_history USING INDEX status_history_grade")));
    }

    // Sorted on a reading column with many rows matching: a plain scan.
    TablePageRequest byPower;
    byPower.rowsPerPage = 10;
    byPower.orderBy = QStringLiteral("power");
    // The scan lookup asks for a grade condition that SQLite does not match to the index, so the
    // plan must not mention it.
    const QString scanned = plan(table.pagePlan(StatusHistoryQueryBuilder::buildQuery(
                                                    {state("none")}, StatusHistoryQueryBuilder::GradeLookup::scan),
                                                byPower, std::nullopt)
                                     .statement);
    EXPECT_FALSE(scanned.contains(QStringLiteral("status_history_grade"))) << scanned.toStdString();
}

// A page sorted on a reading column reads through the grade index or scans,
// as the count says; the rows are the same either way.
TEST_F(StatusHistoryCountTest, APageSortedOnAReadingColumnIsTheSameWhicheverWayItIsRead)
{
    LoadStatusHistoryService service(*db.service);
    for (const auto &filters : QList<QList<FilterQuery>>{{state("alert")}, {state("none"), area("power")}}) {
        TablePageRequest request;
        // The second page is used so that a wrong offset would show as well as a wrong order.
        request.rowsPerPage = 7;
        request.page = 2;
        request.orderBy = QStringLiteral("power");
        const auto page = waitForTask(service.call(filters, request));
        // Built with the scan lookup and the same order, page size and page number, so it gives
        // the expected rows whichever way the service chooses to read.
        const SqlStatement scan = StatusHistoryQueryBuilder::table().rowStatement(
            StatusHistoryQueryBuilder::buildQuery(filters, StatusHistoryQueryBuilder::GradeLookup::scan),
            QStringLiteral("power"), false, 7, 2);
        // Ids are compared in order. Power has only the values 40 and 85 here, so many rows tie,
        // and both ways of reading must break those ties alike.
        QList<int> expected, shown;
        for (const SqlRow &row : db.query(scan.sql, scan.args))
            expected.append(row.value(QStringLiteral("id")).toInt());
        for (const StatusModel &model : page.items)
            shown.append(model.id.value_or(-1));
        EXPECT_EQ(shown, expected);
        // The total covers every row that matches the filters, not just the seven on the page.
        EXPECT_EQ(page.totalItems, plainCount(filters));
    }
}
