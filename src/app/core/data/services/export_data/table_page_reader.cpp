#include "app/core/data/services/export_data/table_page_reader.h"

#include "app/core/data/errors/exporting_exception.h"

ExportRows TablePageReader::read(SQLiteService &sqlite, const TableQuery &table, SqlCondition condition, MapRow mapRow,
                                 int pageSize)
{
    auto opening = sqlite.openDatabase();
    const std::shared_ptr<SqliteDatabase> database = co_await opening;
    const SqlStatement maxId = table.maxIdStatement();
    auto readingMaxId = database->query(maxId.sql, maxId.args);
    const QList<SqlRow> newest = co_await readingMaxId;
    const QVariant cap = newest.isEmpty() ? QVariant() : newest.first().value(QStringLiteral("max_id"));
    if (cap.isNull())
        throw NoDataToExportError();

    const QString order = table.defaultOrder();
    std::optional<TableQuery::PageCursor> after;
    for (;;) {
        const SqlStatement page = table.pageAfterStatement(condition, cap.toLongLong(), after, pageSize);
        auto reading = database->query(page.sql, page.args);
        const QList<SqlRow> rows = co_await reading;
        if (rows.isEmpty()) {
            if (!after)
                throw NoDataToExportError();
            co_return;
        }
        const SqlRow &last = rows.last();
        after = TableQuery::PageCursor{last.value(order), last.value(QStringLiteral("id")).toLongLong()};
        ExportRowBatch batch;
        batch.reserve(rows.size());
        for (const SqlRow &row : rows)
            batch.append(mapRow(row));
        const bool lastPage = rows.size() < pageSize;
        co_yield batch;
        if (lastPage)
            co_return;
    }
}
