/*
 * Binds the shared flag service to the automatic-export key; reading, waiting and updating are all
 * inherited from it.
 */
#include "ups_history_management/src/interactor/services/status_exporting_enabled_state_service.h"

#include "app/core/data/services/local_storage/storage_keys.h"

StatusExportingEnabledStateService::StatusExportingEnabledStateService(std::shared_ptr<LocalStorage> storage)
    : EnabledFlagStateService(std::move(storage), QString(StorageKeys::isAutomaticExportEnabled))
{
}
