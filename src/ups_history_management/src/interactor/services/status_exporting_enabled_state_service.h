#pragma once

#include "ups_history_management/src/interactor/services/enabled_flag_state_service.h"

// Whether the automatic export is on ("is_automatic_export_enabled").
class StatusExportingEnabledStateService : public EnabledFlagStateService
{
    Q_OBJECT

public:
    explicit StatusExportingEnabledStateService(std::shared_ptr<LocalStorage> storage);
};
