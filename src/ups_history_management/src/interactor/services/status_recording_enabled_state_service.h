#pragma once

#include "ups_history_management/src/interactor/services/enabled_flag_state_service.h"

// Whether custom status recording is on ("is_data_recording_enabled").
class StatusRecordingEnabledStateService : public EnabledFlagStateService
{
    Q_OBJECT

public:
    explicit StatusRecordingEnabledStateService(std::shared_ptr<LocalStorage> storage);
};
