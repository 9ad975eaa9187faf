/*
 * Stores small sets of readings through the fixture and checks which ids, totals and page keys
 * LoadStatusHistoryService returns for given filters, sorts and pages. The fixture's add gives
 * back the new row's id and load asks for one page, so expectations are mostly lists of ids. The
 * first tests cover paging, filters and refused names. The later ones pass a TablePageRequest
 * holding the total and keys of the page shown before, and use a load without them as the
 * reference for the right answer.
 */
#include "app/core/models/date_filter.h"
#include "status_history_fixture.h"
#include "support/sqlite_steps.h"

#include <algorithm>

#include <stdexcept>

namespace {

// The grade travels as the filter's value under the name "state". The cases further down show that
// an unknown grade adds no condition.
FilterQuery state(const char *grade)
{
    return {QStringLiteral("state"), SqlOperator::equal, QString::fromLatin1(grade)};
}

// Names the column that a state filter looks at, and it may stand before or after that filter in
// the list. Without a state filter it selects nothing by itself.
FilterQuery area(const char *column)
{
    return {QStringLiteral("state_area"), SqlOperator::equal, QString::fromLatin1(column)};
}

class LoadStatusHistoryTest : public StatusHistoryFixture
{
};

TEST_F(LoadStatusHistoryTest, PagesCountAndClampTheirArguments)
{
    // Minutes are padded to two digits, 00 to 24, so the stored texts sort in time order and the
    // ids rise with the time.
    for (int i = 0; i < 25; ++i)
        add({.createdAt = QStringLiteral("2024-05-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))});

    // 25 rows at 10 a page make 3 pages, and the third holds the remaining 5.
    const auto third = load({}, 10, 3);
    EXPECT_EQ(third.items.size(), 5);
    EXPECT_EQ(third.page, 3);
    EXPECT_EQ(third.totalPages, 3);
    EXPECT_EQ(third.totalItems, 25);
    EXPECT_EQ(ids(third), (QList<int>{5, 4, 3, 2, 1})); // newest first

    // No match gives 0 pages, not one empty page.
    const auto none = load({{QStringLiteral("power"), SqlOperator::greaterThan, 1000}}, 10, 1);
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.totalPages, 0);
    EXPECT_EQ(none.totalItems, 0);

    // A page size of 0 is raised to 1 and page -2 to 1, so 25 rows make 25 pages of one row.
    const auto clamped = load({}, 0, -2);
    EXPECT_EQ(clamped.items.size(), 1);
    EXPECT_EQ(clamped.page, 1);
    EXPECT_EQ(clamped.totalPages, 25);
}

TEST_F(LoadStatusHistoryTest, RowsOfTheSameSecondNeitherRepeatNorVanishAcrossPages)
{
    QSet<int> added;
    for (int i = 0; i < 23; ++i)
        added.insert(add({}));
    // 23 rows fill pages of 10, 10 and 3. A page's ids are compared with those of the earlier
    // pages before they are added to seen, which catches a row shown on two pages. The final
    // comparison with added catches a row that no page showed. Both directions are tried because
    // rows with equal times need a fixed order in either.
    for (const bool isAsc : {false, true}) {
        QSet<int> seen;
        for (int page = 1; page <= 3; ++page) {
            for (const int id : ids(load({}, 10, page, isAsc)))
                EXPECT_FALSE(seen.contains(id)) << id;
            for (const int id : ids(load({}, 10, page, isAsc)))
                seen.insert(id);
        }
        EXPECT_EQ(seen, added);
    }
}

TEST_F(LoadStatusHistoryTest, DateBoundsIncludeTheRowOfTheirOwnSecond)
{
    const int before = add({.createdAt = QStringLiteral("2024-05-01 10:29:59")});
    const int at = add({.createdAt = QStringLiteral("2024-05-01 10:30:00")});
    const int after = add({.createdAt = QStringLiteral("2024-05-01 10:30:01")});
    const QDateTime moment(QDate(2024, 5, 1), QTime(10, 30));

    // Both bounds are inclusive to the second, so a start and an end at the same moment still
    // select the row stored at 10:30:00.
    EXPECT_EQ(ids(load({DateFilter::start(moment)}, 10, 1, true)), (QList<int>{at, after}));
    EXPECT_EQ(ids(load({DateFilter::end(moment)}, 10, 1, true)), (QList<int>{before, at}));
    EXPECT_EQ(ids(load({DateFilter::start(moment), DateFilter::end(moment)})), (QList<int>{at}));
}

TEST_F(LoadStatusHistoryTest, StateFiltersSelectByGradeAndArea)
{
    // Rows are added in the order the expected lists use, and each departs from the default row in
    // one value. That way a case shows which column made a row match or drop out.
    const int normal = add({});
    const int loaded = add({.power = 85});                     // alert on power only
    const int overload = add({.power = 100});                  // danger on power
    const int stabiliser = add({.status = 0x20});              // alert on input voltage
    const int mainsFailure = add({.status = 0x80});            // danger on input voltage; bits 64 and 32 clear as well
    const int bit64 = add({.status = 0x40});                   // not normal, yet no alert or danger
    const int freq58 = add({.frequency = 58.0});               // alert on frequency
    const int freq62 = add({.frequency = 61.6});               // shown as 62: alert
    const int freq58half = add({.frequency = 58.5});           // shown as 59: normal
    const int freq57 = add({.frequency = 57.4});               // shown as 57: danger
    const int hot = add({.temperature = 75});                  // alert on temperature
    const int lowBattery = add({.batteryCharge = 15});         // danger on battery

    const struct {
        const char *name;
        QList<FilterQuery> filters;
        QList<int> expected;
    } cases[] = {
        {"none", {state("none")}, {normal, mainsFailure, freq58half}},
        {"alert", {state("alert")}, {loaded, stabiliser, freq58, freq62, hot}},
        {"danger", {state("danger")}, {overload, mainsFailure, freq57, lowBattery}},
        {"alert on frequency", {state("alert"), area("frequency")}, {freq58, freq62}},
        {"area first, then state", {area("frequency"), state("none")},
         {normal, loaded, overload, stabiliser, mainsFailure, bit64, freq58half, hot, lowBattery}},
        {"danger on input voltage", {state("danger"), area("input_voltage")}, {mainsFailure}},
        {"none on input voltage", {state("none"), area("input_voltage")},
         {normal, loaded, overload, mainsFailure, freq58, freq62, freq58half, freq57, hot, lowBattery}},
        {"alert on power", {state("alert"), area("power")}, {loaded}},
        {"danger on battery", {state("danger"), area("battery_charge")}, {lowBattery}},
        {"alert on temperature", {state("alert"), area("temperature")}, {hot}},
        {"an area alone is no condition", {area("power")},
         {normal, loaded, overload, stabiliser, mainsFailure, bit64, freq58, freq62, freq58half, freq57, hot, lowBattery}},
        {"an unknown grade is no condition", {state("panic")},
         {normal, loaded, overload, stabiliser, mainsFailure, bit64, freq58, freq62, freq58half, freq57, hot, lowBattery}},
        {"two states are joined by AND", {state("alert"), state("danger")}, {}},
        {"state and plain condition", {state("alert"), {QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 80}},
         {loaded}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Sorting by ascending id returns the rows in the order they were added, and 100 a page
        // keeps the twelve rows together. Checking totalItems as well makes sure that the count
        // follows the same filters as the rows.
        const auto response = load(c.filters, 100, 1, true, QStringLiteral("id"));
        EXPECT_EQ(ids(response), c.expected);
        EXPECT_EQ(response.totalItems, c.expected.size());
    }
}

TEST_F(LoadStatusHistoryTest, StateAndDateFiltersCombine)
{
    add({.power = 85, .createdAt = QStringLiteral("2024-05-01 09:00:00")});
    const int inRange = add({.power = 85, .createdAt = QStringLiteral("2024-05-01 11:00:00")});
    add({.createdAt = QStringLiteral("2024-05-01 11:30:00")});
    // The area is given after the state and a date bound follows it, so the pairing must survive
    // other filters in the list. The 09:00 row fails the start bound and the 11:30 row lies in
    // range but has normal power, which leaves the 11:00 row.
    const QList<FilterQuery> filters = {DateFilter::start(QDateTime(QDate(2024, 5, 1), QTime(10, 0))), state("alert"),
                                        area("power"),
                                        DateFilter::end(QDateTime(QDate(2024, 5, 1), QTime(12, 0)))};
    EXPECT_EQ(ids(load(filters)), (QList<int>{inRange}));
}

TEST_F(LoadStatusHistoryTest, AFilterValueIsOnlyEverAValue)
{
    add({});
    // The texts would change the condition or the table if they were pasted into the SQL. As plain
    // values they equal neither a stored time nor a power, so both the text column and the numeric
    // one must give no match.
    for (const char *value : {"x' OR '1'='1", "1; DROP TABLE status_history; --", "\" OR \"\"=\""}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(load({{QStringLiteral("created_at"), SqlOperator::equal, QString::fromLatin1(value)}}).totalItems, 0);
        EXPECT_EQ(load({{QStringLiteral("power"), SqlOperator::equal, QString::fromLatin1(value)}}).totalItems, 0);
    }
    // The table still exists and still holds its row after these calls.
    EXPECT_EQ(load({}).totalItems, 1);
}

TEST_F(LoadStatusHistoryTest, OnlyTheTablesOwnColumnsAreAcceptedAsNames)
{
    add({});
    // SQLite can bind values but not column names, so a name has to become part of the statement
    // text. Names outside the table's own columns are therefore refused with an exception, for
    // filters and for the sort alike. The isIn operator is refused here too, as it comes with a
    // single number.
    EXPECT_THROW(load({{QStringLiteral("power) OR (1=1"), SqlOperator::equal, 1}}), std::invalid_argument);
    EXPECT_THROW(load({}, 10, 1, false, QStringLiteral("created_at; DROP TABLE status_history")),
                 std::invalid_argument);
    EXPECT_THROW(load({{QStringLiteral("power"), SqlOperator::isIn, 1}}), std::invalid_argument);
    EXPECT_EQ(load({}).totalItems, 1);
}

} // namespace

// A list screen that keeps the count of its filter and the shown page's keys
// must see exactly the pages a plain count-and-skip load gives, in every sort
// (equal sort values and times included), moving forwards, backwards, to the
// last page and reloading in place.
TEST_F(LoadStatusHistoryTest, KeyedPagesWithAKnownCountMatchSkippedPages)
{
    for (int i = 0; i < 23; ++i) {
        Row row;
        // Powers run from 10 to 13. The filter below drops the six rows with power 10 (i = 0, 4,
        // up to 20), so 17 rows remain: four pages of 4 and a fifth with one row.
        row.power = 10 + i % 4; // ties across page boundaries
        row.temperature = 30 + i % 3;
        // Integer division gives i = 0 and 1 second 00, i = 2 and 3 second 01, and so on up to
        // second 11 for the last row alone.
        row.createdAt = QStringLiteral("2024-05-01 10:00:%1").arg(i / 2, 2, 10, QLatin1Char('0')); // two a second
        add(row);
    }
    const QList<FilterQuery> filters = {{QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 11}};
    // No orderBy means the default order. Power and temperature have many equal values, so their
    // keys must hold more than the sort value to mark one exact row, whereas an id does so alone.
    const struct {
        std::optional<QString> orderBy;
        bool isAsc;
    } sorts[] = {{std::nullopt, false}, {std::nullopt, true}, {QStringLiteral("power"), false},
                 {QStringLiteral("power"), true}, {QStringLiteral("temperature"), true}, {QStringLiteral("id"), false}};
    for (const auto &sort : sorts) {
        SCOPED_TRACE(sort.orderBy.value_or(QStringLiteral("default")).toStdString() + (sort.isAsc ? " asc" : " desc"));
        const auto plain = [&](int page) { return load(filters, 4, page, sort.isAsc, sort.orderBy); };
        // Builds the request from the page currently shown, handing on its total and its keys.
        // Each result replaces shown in the steps below, so a wrong key would also lead the pages
        // after it astray.
        const auto keyed = [&](int page, const ListResponseModel<StatusModel> &shown) {
            TablePageRequest request;
            request.rowsPerPage = 4;
            request.page = page;
            request.isAsc = sort.isAsc;
            request.orderBy = sort.orderBy;
            request.knownTotal = shown.totalItems;
            request.from = shown.keys;
            return waitForTask(service.call(filters, request));
        };
        ListResponseModel<StatusModel> shown = plain(1);
        ASSERT_EQ(shown.totalItems, 17);
        ASSERT_EQ(shown.totalPages, 5);
        // Without keys on the first page the steps below could be answered by skipping rows, and
        // the comparison would prove nothing about keys.
        ASSERT_TRUE(shown.keys);
        for (int page = 2; page <= 5; ++page) { // forwards
            shown = keyed(page, shown);
            EXPECT_EQ(ids(shown), ids(plain(page))) << "page " << page;
            EXPECT_EQ(shown.page, page);
            EXPECT_EQ(shown.totalPages, 5);
        }
        for (int page = 4; page >= 1; --page) { // backwards
            shown = keyed(page, shown);
            EXPECT_EQ(ids(shown), ids(plain(page))) << "page " << page;
        }
        // The backward loop has ended on page 1, so this goes straight from the first page to the
        // last. That page holds one row, not four, so reading from the end has to take the short
        // last page into account.
        shown = keyed(5, shown); // first to last: read from the end
        EXPECT_EQ(ids(shown), ids(plain(5)));
        shown = keyed(5, shown); // the same page again
        EXPECT_EQ(ids(shown), ids(plain(5)));
        // Page 3 is neither next to page 5 nor at either end, so the keys shown do not lead to it.
        shown = keyed(3, shown); // a jump skips rows
        EXPECT_EQ(ids(shown), ids(plain(3)));
    }
}

TEST_F(LoadStatusHistoryTest, UnderADateFilterAFarPageReadsNoMoreThanANearOne)
{
    for (int i = 0; i < 1000; ++i) {
        Row row;
        // The times run from 10:00:00 to 10:16:39, which is 999 seconds later. The filter's
        // inclusive bounds are exactly these two, so the 1000 rows stay in and make 100 pages of
        // 10.
        row.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 0)).addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        add(row);
    }
    SqliteSteps steps;
    db.reopen(); // the fixture's service is left unused from here
    // The fixture built its service on the database as it was before the reopen, so the measured
    // calls need one built on the new db.service.
    LoadStatusHistoryService reopened{*db.service};
    const QList<FilterQuery> filters = {
        {QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, QStringLiteral("2024-05-01 10:16:39")},
        {QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, QStringLiteral("2024-05-01 10:00:00")}};
    for (const bool isAsc : {false, true}) {
        SCOPED_TRACE(isAsc ? "oldest first" : "newest first");
        TablePageRequest request;
        request.rowsPerPage = 10;
        request.isAsc = isAsc;
        ListResponseModel<StatusModel> shown = waitForTask(reopened.call(filters, request));
        ASSERT_EQ(shown.totalPages, 100);
        // Passing the known total keeps the count out of the measured calls. Counting 1000 rows
        // each time would hide the difference between a near page and a far one.
        request.knownTotal = shown.totalItems;
        // Page by page to the one before the last and back to the second:
        // each continues from the keys of the page shown.
        QList<qint64> cost;
        // The first take() result is dropped, so the second covers the keyed call alone. The
        // reference load runs after the cost has been noted and is cleared away by the next call's
        // first take(). The keys come from shown before it is overwritten, so pages must be asked
        // for in neighbouring order.
        const auto show = [&](int page) {
            request.page = page;
            request.from = shown.keys;
            steps.take();
            shown = waitForTask(reopened.call(filters, request));
            cost.append(steps.take());
            EXPECT_EQ(ids(shown), ids(waitForTask(reopened.call(filters, 10, page, isAsc, std::nullopt))))
                << "page " << page;
        };
        for (int page = 2; page <= 99; ++page)
            show(page);
        for (int page = 98; page >= 2; --page)
            show(page);
        // Skipping would step over 980 rows for page 99 but only 10 for page 2, far more than the
        // factor of two allowed here. The bound is relative, so it does not depend on the exact
        // number of steps that SQLite needs.
        EXPECT_LT(*std::max_element(cost.begin(), cost.end()), 2 * *std::min_element(cost.begin(), cost.end()));
    }
}

TEST_F(LoadStatusHistoryTest, AKnownCountIsNotCountedAgainAndStaleKeysAreIgnored)
{
    for (int i = 0; i < 12; ++i) {
        Row row;
        row.createdAt = QStringLiteral("2024-05-01 10:00:%1").arg(i, 2, 10, QLatin1Char('0'));
        add(row);
    }
    TablePageRequest request;
    request.rowsPerPage = 5;
    request.page = 2;
    // 40 rows at 5 a page give 8 pages, although the 12 stored rows would fill only 3. The given
    // total is used for the page count as it stands, while the rows still come from the table.
    request.knownTotal = 40; // what the screen counted earlier, whatever the table holds now
    ListResponseModel<StatusModel> page = waitForTask(service.call({}, request));
    EXPECT_EQ(page.totalItems, 40);
    EXPECT_EQ(page.totalPages, 8);
    EXPECT_EQ(ids(page), ids(load({}, 5, 2)));

    // Keys of another sort or page size do not apply: the page is skipped to.
    ListResponseModel<StatusModel> other = load({}, 5, 1, true);
    // With the total cleared the rows are counted again, which brings back the true 12.
    request.knownTotal.reset();
    // These keys belong to ids 1 to 5, oldest first. The page wanted holds ids 7 to 3, newest
    // first, which cannot be reached by going on from them.
    request.from = other.keys;
    page = waitForTask(service.call({}, request));
    EXPECT_EQ(page.totalItems, 12);
    EXPECT_EQ(ids(page), ids(load({}, 5, 2)));
    // A first page of 4 ends at id 9, so going on from its keys would give ids 8 to 4. The second
    // page of 5 is 7 to 3, so keys only fit a request with the same page size.
    request.from = load({}, 4, 1).keys;
    EXPECT_EQ(ids(waitForTask(service.call({}, request))), ids(load({}, 5, 2)));

    // A live row on top of the shown page leaves it without keys.
    EXPECT_FALSE(load({}, 5, 1).copyWith({}, 13).keys);
    // An empty page has none.
    EXPECT_FALSE(load({{QStringLiteral("power"), SqlOperator::equal, 99}}, 5, 1).keys);
}
