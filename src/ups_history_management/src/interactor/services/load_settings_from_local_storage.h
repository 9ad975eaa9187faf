#pragma once

#include "app/core/models/status_recording_model.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The stored recording record with the size the history takes now; none
// when nothing is stored. A record that cannot be read throws.
class LoadSettingsFromLocalStorage
{
public:
    virtual ~LoadSettingsFromLocalStorage() = default;
    virtual QCoro::Task<std::optional<StatusRecordingModel>> call() = 0;
};
