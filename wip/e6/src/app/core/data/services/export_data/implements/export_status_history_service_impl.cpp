/*
 * Feeds the status history to the export service in batches of PageSize rows: call() passes on the
 * generator made by pages(), which loads the next page when the consumer asks for more.
 */
#include "app/core/data/services/export_data/implements/export_status_history_service_impl.h"

#include "app/core/data/errors/exporting_exception.h"
#include "app/core/models/status_model.h"

ExportRows ExportStatusHistoryServiceImpl::pages(LoadStatusHistoryService &load, QList<FilterQuery> filters)
{
    const QString id = QStringLiteral("id");
    // Looked up without the caller's filters, so the cap is the newest id of the whole table.
    const ListResponseModel<StatusModel> newest = co_await load.call({}, 1, 1, false, id);
    if (newest.items.isEmpty() || !newest.items.first().id)
        throw NoDataToExportError();
    filters.append({id, SqlOperator::lessThanOrEqual, *newest.items.first().id});

    for (int page = 1;; ++page) {
        const ListResponseModel<StatusModel> result = co_await load.call(filters, PageSize, page);
        // Relies on the total still being reported past the last page: 60 rows give 25, 25, 10,
        // then an empty page 4 that ends the loop.
        if (result.totalItems == 0)
            throw NoDataToExportError();
        if (result.items.isEmpty())
            co_return;
        ExportRowBatch batch;
        batch.reserve(result.items.size());
        for (const StatusModel &model : result.items)
            batch.append(model.toMap());
        co_yield batch;
    }
}

QCoro::Task<void> ExportStatusHistoryServiceImpl::call(ExportType type, QList<FilterQuery> filters,
                                                       std::optional<QString> path)
{
    const QList<ExportColumn> columns = ExportColumn::fromColumnMap(StatusModel::columns());
    ExportRows rows = pages(m_load, std::move(filters));
    co_await m_exportData.call(columns, ExportingTable::statusHistory, std::move(rows), type, std::move(path));
}
