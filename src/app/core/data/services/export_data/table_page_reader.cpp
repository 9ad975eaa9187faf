/*
 * Streams the matching rows of a table by cursor: each request asks for the rows after the last
 * one of the request before, capped at the highest id seen at the start. read() yields mapped rows
 * one batch at a time, while readCells() formats inside the database job and yields one
 * ExportCells per request with its batch ends marked. Both open the database, fetch the cap and
 * then loop until a read comes back short or empty. An empty first read throws
 * NoDataToExportError; an empty later one just ends the stream.
 */
#include "app/core/data/services/export_data/table_page_reader.h"

#include "app/core/data/errors/exporting_exception.h"

#include <algorithm>
#include <cstring>

// condition and mapRow are taken by value so that they live in the coroutine's frame across its
// suspensions.
ExportRows TablePageReader::read(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition, MapRow mapRow,
                                 int pageSize, int pagesPerRead)
{
    // A page size of zero would give the batch loop below a step of zero.
    pageSize = std::max(1, pageSize);
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const SqlStatement maxId = table.maxIdStatement();
    auto readingMaxId = database->query(maxId.sql, maxId.args);
    const QList<SqlRow> newest = co_await readingMaxId;
    // The cap does not look at condition: an empty table stops here, while a table with rows but
    // no match gets past and is caught by the empty first read.
    const QVariant cap = newest.isEmpty() ? QVariant() : newest.first().value(QStringLiteral("max_id"));
    if (cap.isNull())
        throw NoDataToExportError();

    // With the defaults this is 25 * 20 = 500 rows per request.
    const int rowsPerRead = pageSize * std::max(1, pagesPerRead);
    const QString order = table.defaultOrder();
    std::optional<TableQuery::PageCursor> after;
    for (;;) {
        const SqlStatement page = table.pageAfterStatement(condition, cap.toLongLong(), after, rowsPerRead);
        auto reading = database->query(page.sql, page.args);
        const QList<SqlRow> rows = co_await reading;
        if (rows.isEmpty()) {
            if (!after)
                throw NoDataToExportError();
            co_return;
        }
        const SqlRow &last = rows.last();
        // The sort value alone may repeat, so the id goes with it to mark an exact place among
        // rows that share that value.
        after = TableQuery::PageCursor{last.value(order), last.value(QStringLiteral("id")).toLongLong()};
        // 320 rows out of 500 asked for prove that none are left. Exactly 500 prove nothing, so
        // one more request follows and may come back empty.
        const bool lastRead = rows.size() < rowsPerRead;
        for (qsizetype first = 0; first < rows.size(); first += pageSize) {
            ExportRowBatch batch;
            // The last batch may be short: 60 rows in pages of 25 give 25, 25 and 10.
            const qsizetype end = std::min<qsizetype>(rows.size(), first + pageSize);
            batch.reserve(end - first);
            for (qsizetype i = first; i < end; ++i)
                batch.append(mapRow(rows[i]));
            co_yield batch;
        }
        if (lastRead)
            co_return;
    }
}

// Keeps the cap, cursor and stopping rules of read(). formatRow is copied into the job of each
// request and only the copies are called, so state it holds by value starts afresh with every
// request.
ExportCellRows TablePageReader::readCells(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition,
                                          int columnCount, FormatRow formatRow, int pageSize, int pagesPerRead)
{
    // The row count is taken modulo pageSize below, so it must not be zero.
    pageSize = std::max(1, pageSize);
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const SqlStatement maxId = table.maxIdStatement();
    auto readingMaxId = database->query(maxId.sql, maxId.args);
    const QList<SqlRow> newest = co_await readingMaxId;
    const QVariant cap = newest.isEmpty() ? QVariant() : newest.first().value(QStringLiteral("max_id"));
    if (cap.isNull())
        throw NoDataToExportError();

    const int rowsPerRead = pageSize * std::max(1, pagesPerRead);
    const QByteArray order = table.defaultOrder().toUtf8();
    // What one database job hands back; last is set only when the read was full.
    struct Read {
        ExportCells cells;
        std::optional<TableQuery::PageCursor> last;
    };
    std::optional<TableQuery::PageCursor> after;
    for (;;) {
        const SqlStatement page = table.pageAfterStatement(condition, cap.toLongLong(), after, rowsPerRead);
        // Formatted on the database worker, row by row as SQLite steps: no
        // row is copied into a map, and the loop only passes texts along.
        auto reading = database->run([page, order, columnCount, formatRow, pageSize, rowsPerRead](SqlExecutor &executor) {
            Read read{ExportCells(columnCount), std::nullopt};
            // Room for 20 pages at 8 bytes a cell: pages of 25 rows and 7 columns give 500 and
            // 28000.
            read.cells.reserve(pageSize * 20, pageSize * 20 * columnCount * 8);
            int orderColumn = -1, idColumn = -1;
            qint64 lastId = 0;
            SqlRowView::Type lastType = SqlRowView::Type::null;
            QByteArray lastText; // reused: no allocation once it is large enough
            double lastReal = 0;
            qint64 lastInteger = 0;
            executor.forEachRow(page.sql, page.args, [&](const SqlRowView &row) {
                // The first row finds both indexes, and the later rows of the same statement reuse
                // them.
                if (orderColumn < 0) {
                    orderColumn = row.indexOf(order.constData());
                    idColumn = row.indexOf("id");
                }
                // Must end exactly one row per call, because rowCount() decides below where
                // batches end and which row is the last of a full read.
                formatRow(row, read.cells);
                if (read.cells.rowCount() % pageSize == 0)
                    read.cells.endBatch();
                // Only a full read is followed by another, from its last row.
                if (read.cells.rowCount() < rowsPerRead)
                    return;
                lastId = row.integer(idColumn);
                lastType = row.type(orderColumn);
                if (lastType == SqlRowView::Type::text || lastType == SqlRowView::Type::blob) {
                    // SQLite's column bytes do not outlive the step, so they are copied for use
                    // after the loop.
                    const QByteArrayView text = row.text(orderColumn);
                    lastText.resize(text.size());
                    std::memcpy(lastText.data(), text.data(), text.size());
                } else if (lastType == SqlRowView::Type::real) {
                    lastReal = row.real(orderColumn);
                } else if (lastType == SqlRowView::Type::integer) {
                    lastInteger = row.integer(orderColumn);
                }
            });
            // Closes a remainder: after 60 rows the callback has ended batches at 25 and 50, and
            // this ends the one at 60. A multiple of 25 is already closed.
            if (read.cells.rowCount() % pageSize != 0)
                read.cells.endBatch();
            if (read.cells.rowCount() == rowsPerRead) {
                QVariant value;
                // The cursor value keeps its storage type because SQLite orders by type before
                // value: every number sorts before any text, and any text before a blob.
                switch (lastType) {
                case SqlRowView::Type::text:
                    value = QString::fromUtf8(lastText);
                    break;
                case SqlRowView::Type::blob:
                    value = lastText;
                    break;
                case SqlRowView::Type::real:
                    value = lastReal;
                    break;
                case SqlRowView::Type::integer:
                    value = lastInteger;
                    break;
                case SqlRowView::Type::null:
                    break;
                }
                read.last = TableQuery::PageCursor{value, lastId};
            }
            return read;
        });
        Read read = co_await reading;
        if (read.cells.isEmpty()) {
            if (!after)
                throw NoDataToExportError();
            co_return;
        }
        after = read.last;
        // Has to be worked out before the cells are moved into the yield.
        const bool lastRead = read.cells.rowCount() < rowsPerRead;
        co_yield std::move(read.cells);
        if (lastRead)
            co_return;
    }
}
