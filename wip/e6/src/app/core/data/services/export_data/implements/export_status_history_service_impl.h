#pragma once

#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "app/core/data/services/status_history/load_status_history_service.h"

class ExportStatusHistoryServiceImpl : public ExportStatusHistoryService {
public:
    static constexpr int PageSize = 25;

    ExportStatusHistoryServiceImpl(LoadStatusHistoryService &load, ExportDataService &exportData)
        : m_load(load), m_exportData(exportData)
    {
    }

    QCoro::Task<void> call(ExportType type, QList<FilterQuery> filters = {},
                           std::optional<QString> path = std::nullopt) override;

    // The matching rows, newest first, page after page. Capped at the newest
    // row present when reading starts, so rows recorded meanwhile neither
    // shift the pages nor repeat a row. Fails with NoDataToExportError when
    // nothing matches.
    static ExportRows pages(LoadStatusHistoryService &load, QList<FilterQuery> filters);

private:
    LoadStatusHistoryService &m_load;
    ExportDataService &m_exportData;
};
