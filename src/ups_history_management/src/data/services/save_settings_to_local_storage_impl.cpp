/*
 * Writes the recording record as JSON, waits until the store has finished writing, and only then
 * counts the history. The returned model therefore carries a newly counted size and not the one
 * passed in.
 */
#include "ups_history_management/src/data/services/save_settings_to_local_storage_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "ups_history_management/src/interactor/services/load_database_size_service.h"

QCoro::Task<StatusRecordingModel> SaveSettingsToLocalStorageImpl::call(StatusRecordingModel model)
{
    auto storage = m_storage;
    auto databaseSize = m_databaseSize;
    auto writing = storage->set(QString(StorageKeys::statusRecording), model.toJson());
    co_await writing;
    // Saved means on disk, not only in use.
    auto storing = storage->written();
    co_await storing;
    auto counting = databaseSize->call();
    const qint64 size = co_await counting;
    co_return model.copyWith(size);
}
