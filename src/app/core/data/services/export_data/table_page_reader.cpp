#include "app/core/data/services/export_data/table_page_reader.h"

#include "app/core/data/errors/exporting_exception.h"

#include <algorithm>

ExportRows TablePageReader::read(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition, MapRow mapRow,
                                 int pageSize, int pagesPerRead)
{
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
        after = TableQuery::PageCursor{last.value(order), last.value(QStringLiteral("id")).toLongLong()};
        const bool lastRead = rows.size() < rowsPerRead;
        for (qsizetype first = 0; first < rows.size(); first += pageSize) {
            ExportRowBatch batch;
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
