/*
 * Reads the four automatic-shutdown settings from the preferences store into one entity. All reads
 * are requested before the first is awaited; a failed one ends the call at its co_await, so the
 * caller gets the exception and never a half-filled entity.
 */
#include "shutdown/src/data/services/load_settings_from_local_storage_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

namespace Shutdown {

LoadSettingsFromLocalStorageImpl::LoadSettingsFromLocalStorageImpl(std::shared_ptr<LocalStorage> storage)
    : m_storage(std::move(storage))
{
}

QCoro::Task<ShutdownEntity> LoadSettingsFromLocalStorageImpl::call()
{
    // The store outlives this call even when the page goes meanwhile.
    const std::shared_ptr<LocalStorage> storage = m_storage;
    auto enabled = storage->get<bool>(QString(StorageKeys::isShutdownEnabled));
    // The key names differ from the fields they fill; the saving service must keep the same pairs.
    auto computer = storage->get<int>(QString(StorageKeys::awakeTime));
    auto ups = storage->get<int>(QString(StorageKeys::shutdownTimer));
    auto warning = storage->get<int>(QString(StorageKeys::shutdownPopup));
    ShutdownEntity entity;
    entity.enabled = co_await enabled;
    entity.computerDelay = co_await computer;
    entity.upsDelay = co_await ups;
    entity.warningDelay = co_await warning;
    co_return entity;
}

} // namespace Shutdown
