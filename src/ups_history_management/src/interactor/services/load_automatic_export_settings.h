#pragma once

#include "app/core/models/status_exporting_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The stored automatic-export record; none when nothing is stored. A record
// that cannot be read throws.
class LoadAutomaticExportSettings
{
public:
    virtual ~LoadAutomaticExportSettings() = default;
    virtual QCoro::Task<std::optional<StatusExportingModel>> call() = 0;
};
