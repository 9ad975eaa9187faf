/*
 * Writes the automatic-export record as JSON under its storage key, waits until the store has
 * finished writing, and then returns the model it was given unchanged.
 */
#include "ups_history_management/src/data/services/save_automatic_export_settings_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

QCoro::Task<StatusExportingModel> SaveAutomaticExportSettingsImpl::call(StatusExportingModel model)
{
    auto storage = m_storage;
    auto writing = storage->set(QString(StorageKeys::statusExporting), model.toJson());
    co_await writing;
    // Saved means on disk, not only in use.
    auto storing = storage->written();
    co_await storing;
    co_return model;
}
