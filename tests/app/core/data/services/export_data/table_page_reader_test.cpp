/*
 * Reads a SQLite table of status rows through TablePageReader and checks which rows come, in what
 * order, in what batches and at what cost. The fixture stores rows at chosen times, opens a stream
 * on a query from StatusHistoryQueryBuilder and drains it in a coroutine, noting ids and batch
 * sizes. Expected results are the inserted ids turned round, since reading goes from newest to
 * oldest. A test's cases share one table, so those that need a known set of rows empty it first.
 */
#include "app/core/data/errors/exporting_exception.h"
#include "app/core/data/services/export_data/table_page_reader.h"
#include "app/core/data/utils/status_history_query_builder.h"

#include "app/core/data/services/status_history/status_history_fixture.h"
#include "support/sqlite_steps.h"

#include <functional>

namespace {

class TablePageReaderTest : public StatusHistoryFixture {
protected:
    // Rows `secondsApart` seconds apart from 10:00:00 + `first` seconds
    // (all at one time for 0), in insertion order; their ids.
    QList<int> addRows(int count, int first = 0, int secondsApart = 1)
    {
        QList<int> added;
        for (int i = 0; i < count; ++i) {
            Row row;
            // Powers run from 0 to 99 and repeat, so a filter for 100 or more matches nothing
            // however many rows are added.
            row.power = i % 100;
            // The quoted part of the format is literal text, so only the time varies: with `first`
            // at 100, row 0 gets 2024-05-01 10:01:40. QTime wraps at midnight, so offsets must
            // stay within the day to keep the intended order.
            row.createdAt = QTime(10, 0).addSecs(first + i * secondsApart).toString(QStringLiteral("'2024-05-01 'HH:mm:ss"));
            added.append(add(row));
        }
        return added;
    }

    // One page a database request unless told otherwise, so that a few
    // rows take several requests.
    ExportRows read(const QList<FilterQuery> &filters = {}, int pagesPerRead = 1)
    {
        return TablePageReader::read(*db.service, StatusHistoryQueryBuilder::table(),
                                     StatusHistoryQueryBuilder::buildQuery(filters),
                                     [](const SqlRow &row) { return ExportRow{{"id", row.value("id")}}; },
                                     TablePageReader::PageSize, pagesPerRead);
    }

    struct Read {
        QList<int> batchSizes;
        QList<int> ids;
        bool noData = false;
    };

    // Reads the stream to its end; `afterBatch` runs after each batch.
    Read readAll(ExportRows rows, std::function<void(int batch)> afterBatch = {})
    {
        // The stream and the callback are parameters, not captures: a coroutine keeps its
        // parameters in its own frame across suspensions, while captures stay behind in the lambda
        // object.
        return waitForTask([](ExportRows rows, std::function<void(int)> afterBatch) -> QCoro::Task<Read> {
            Read read;
            try {
                auto it = co_await rows.begin();
                while (it != rows.end()) {
                    read.batchSizes.append(int((*it).size()));
                    for (const ExportRow &row : *it)
                        read.ids.append(row.value(QStringLiteral("id")).toInt());
                    // Runs before the next batch is asked for, which lets a test change the table
                    // between two requests. The index passed starts at 0.
                    if (afterBatch)
                        afterBatch(int(read.batchSizes.size()) - 1);
                    co_await ++it;
                }
            } catch (const NoDataToExportError &) {
                // A selection without rows ends in this exception, not in an empty stream. It
                // becomes a flag that can be checked beside the ids; other exceptions pass on to
                // the test.
                read.noData = true;
            }
            co_return read;
        }(std::move(rows), std::move(afterBatch)));
    }

    // Turns insertion order into reading order. This holds when times do not fall as rows are
    // added, because equal times are ordered by the higher id first.
    static QList<int> reversed(const QList<int> &ids) { return {ids.rbegin(), ids.rend()}; }
};

} // namespace

TEST_F(TablePageReaderTest, PagesOfTwentyFiveNewestFirstWithTheIdBreakingTies)
{
    // Batches keep to 25 rows whatever the size of a request: 60 rows give 25, 25 and 10 even when
    // one request could bring 20 pages. Exactly 50 rows give two batches, with no empty third one.
    const struct {
        const char *name;
        int secondsApart;
        int rows;
        int pagesPerRead;
        QList<int> batches;
    } cases[] = {
        {"distinct times", 1, 60, 1, {25, 25, 10}},
        {"one time for all", 0, 60, 1, {25, 25, 10}},
        {"exactly two pages", 1, 50, 1, {25, 25}},
        {"one short page", 0, 3, 1, {3}},
        {"pages split from one request", 0, 60, 20, {25, 25, 10}},
        {"requests of two pages", 0, 60, 2, {25, 25, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.query(QStringLiteral("DELETE FROM status_history"));
        const QList<int> ids = addRows(c.rows, 0, c.secondsApart);
        // Written with `this->` because the variable being declared is already in scope here and
        // hides the method of the same name.
        const Read read = readAll(this->read({}, c.pagesPerRead));
        EXPECT_EQ(read.batchSizes, c.batches);
        EXPECT_EQ(read.ids, reversed(ids));
    }
}

// The cells' reads go on from the last row of each full read: with equal
// times the id decides, and a read that ends exactly on a full one is
// followed by one that finds nothing.
TEST_F(TablePageReaderTest, CellsGoOnFromTheLastRowOfEachFullRead)
{
    // A full read is two pages, 50 rows: 130 rows come as 50, 50 and 30, while 100 rows end on a
    // full read and need one more that comes back empty.
    const struct {
        const char *name;
        int secondsApart;
        int rows;
        int pagesPerRead;
    } cases[] = {
        {"distinct times", 1, 130, 2},
        {"one time for all", 0, 130, 2},
        {"exactly two reads", 1, 100, 2},
        {"one short read", 0, 30, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.query(QStringLiteral("DELETE FROM status_history"));
        const QList<int> ids = addRows(c.rows, 0, c.secondsApart);
        ExportCellRows rows = TablePageReader::readCells(
            *db.service, StatusHistoryQueryBuilder::table(), StatusHistoryQueryBuilder::buildQuery({}), 1,
            [](const SqlRowView &row, ExportCells &cells) {
                cells.append(QString::number(row.integer(row.indexOf("id"))));
                cells.endRow();
            },
            TablePageReader::PageSize, c.pagesPerRead);
        const QList<int> read = waitForTask([](ExportCellRows rows) -> QCoro::Task<QList<int>> {
            QList<int> read;
            auto it = co_await rows.begin();
            while (it != rows.end()) {
                for (qsizetype r = 0; r < (*it).rowCount(); ++r)
                    read.append((*it).cell(r, 0).toInt());
                co_await ++it;
            }
            co_return read;
        }(std::move(rows)));
        EXPECT_EQ(read, reversed(ids));
    }
}

TEST_F(TablePageReaderTest, TimeOrderWinsOverInsertionOrder)
{
    // A clock set back: later rows carry earlier times.
    const QList<int> late = addRows(30, 100);
    // These rows have the higher ids but the earlier times, 10:00:00 to 10:00:29 against 10:01:40
    // to 10:02:09, so ordering by id alone would put them first.
    const QList<int> early = addRows(30, 0);
    const Read read = readAll(this->read());
    EXPECT_EQ(read.ids, reversed(late) + reversed(early));
}

TEST_F(TablePageReaderTest, RowsStoredOrDeletedDuringTheReadNeitherRepeatNorShiftRows)
{
    // The third case is the hardest: rows from 09:51:40 on lie ahead of the reading position in
    // time order, yet they too must stay out, as only the 60 rows present at the start are
    // expected.
    const struct {
        const char *name;
        int secondsApart;
        int newRowsFirstSecond; // of the rows stored after the first batch
    } cases[] = {
        {"new rows are newer", 1, 1000},
        {"new rows carry the same time", 0, 0},
        {"new rows carry older times", 1, -500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.query(QStringLiteral("DELETE FROM status_history"));
        const QList<int> present = addRows(60, 0, c.secondsApart);
        const Read read = readAll(this->read(), [&](int batch) {
            if (batch == 0)
                addRows(30, c.newRowsFirstSecond, c.secondsApart);
        });
        EXPECT_EQ(read.ids, reversed(present));
    }

    // The retention delete removes the oldest rows while the newest are
    // written: the rest still comes, once each.
    db.query(QStringLiteral("DELETE FROM status_history"));
    // The first batch holds the newest 25 rows. The delete then takes the ten oldest, up to
    // `present[9]`, before they are reached, so 50 rows remain to be expected. A position counted
    // in rows from the oldest end would shift here.
    const QList<int> present = addRows(60);
    const Read read = readAll(this->read(), [&](int batch) {
        if (batch == 0)
            db.query(QStringLiteral("DELETE FROM status_history WHERE id <= ?"), {present[9]});
    });
    EXPECT_EQ(read.ids, reversed(present.mid(10)));
}

TEST_F(TablePageReaderTest, NothingSelectedFailsWithNoData)
{
    // The order matters: the first case needs the table still empty, and the five rows of the
    // second stay for the last read, where powers 0 and 1 are the two matches.
    const struct {
        const char *name;
        int rows;
        QList<FilterQuery> filters;
    } cases[] = {
        {"empty table", 0, {}},
        {"filters match nothing", 5, {{QStringLiteral("power"), SqlOperator::greaterThanOrEqual, 100}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addRows(c.rows);
        const Read read = readAll(this->read(c.filters));
        EXPECT_TRUE(read.noData);
        EXPECT_TRUE(read.ids.isEmpty());
    }

    // A filter that selects some rows reads only those.
    const Read read = readAll(this->read({{QStringLiteral("power"), SqlOperator::lessThan, 2}}));
    EXPECT_FALSE(read.noData);
    EXPECT_EQ(read.ids.size(), 2);
}

TEST_F(TablePageReaderTest, AnExportUnderADateFilterReadsEachRowOnce)
{
    // 80 requests of one page: a page that read again the rows before it
    // would take some forty times the work of a read without the filter.
    const QList<int> ids = addRows(2000);
    SqliteSteps steps;
    db.reopen();
    // Makes sure that the measure below comes from a read of the whole table; a read cut short
    // would make the limit too low.
    ASSERT_EQ(readAll(read()).ids.size(), ids.size());
    const qint64 unfiltered = steps.take();

    const QString newest = QStringLiteral("2024-05-01 10:33:19"), oldest = QStringLiteral("2024-05-01 10:00:00");
    // Row i is stored i seconds after 10:00:00, so the newest of the 2000 is at 10:33:19. The last
    // period starts at second 300 and stops before second 1800, which leaves the 1500 rows from
    // index 300.
    const struct {
        const char *name;
        QList<FilterQuery> filters;
        QList<int> rows;
    } cases[] = {
        {"up to the newest row", {{QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, newest}}, ids},
        {"before a later time",
         {{QStringLiteral("created_at"), SqlOperator::lessThan, QStringLiteral("2024-05-02 00:00:00")}}, ids},
        {"a period, as the automatic export reads it",
         {{QStringLiteral("created_at"), SqlOperator::lessThanOrEqual, newest},
          {QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, oldest}},
         ids},
        {"a period within the rows",
         {{QStringLiteral("created_at"), SqlOperator::lessThan, QStringLiteral("2024-05-01 10:30:00")},
          {QStringLiteral("created_at"), SqlOperator::greaterThanOrEqual, QStringLiteral("2024-05-01 10:05:00")}},
         ids.mid(300, 1500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(read(c.filters)).ids, reversed(c.rows));
        EXPECT_LT(steps.take(), 2 * unfiltered);
    }
}
