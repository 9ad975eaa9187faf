#pragma once

#include "app/core/data/services/export_data/export_outcome.h"
#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_query.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Exports the status history (with the screen's filters) through the export
// service; the automatic export gives its own path.
class ExportStatusHistoryService {
public:
    virtual ~ExportStatusHistoryService() = default;

    virtual QCoro::Task<ExportOutcome> call(ExportType type, QList<FilterQuery> filters = {},
                                   std::optional<QString> path = std::nullopt) = 0;
};
