#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_query.h"

#include <QList>

#include <qcoro/qcorotask.h>

// Exports the tasks the list's filters select; every outcome is reported by
// the export service, nothing is thrown.
class ExportScheduledTaskListService
{
public:
    virtual ~ExportScheduledTaskListService() = default;

    // ("export" itself is a C++ keyword.)
    virtual QCoro::Task<void> call(ExportType type, QList<FilterQuery> filters) = 0;
};
