#pragma once

#include "app/core/models/status_exporting_model.h"

#include <qcoro/qcorotask.h>

// Stores the automatic-export record (the core's export is told) and gives
// it back. A failed write throws.
class SaveAutomaticExportSettings
{
public:
    virtual ~SaveAutomaticExportSettings() = default;
    virtual QCoro::Task<StatusExportingModel> call(StatusExportingModel model) = 0;
};
