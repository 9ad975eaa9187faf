#pragma once

#include "app/core/models/status_recording_model.h"

#include <qcoro/qcorotask.h>

// Stores the recording record (the core's recording is told) and gives it
// back with the size the history takes now. A failed write throws.
class SaveSettingsToLocalStorage
{
public:
    virtual ~SaveSettingsToLocalStorage() = default;
    virtual QCoro::Task<StatusRecordingModel> call(StatusRecordingModel model) = 0;
};
