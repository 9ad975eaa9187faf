/*
 * Declares the loader that joins two sources, local storage for the record and the size service
 * for its bytes. Both are shared, so a running call can hold its own references to them.
 */
#pragma once

#include "ups_history_management/src/interactor/services/load_settings_from_local_storage.h"

#include <memory>

class LoadDatabaseSizeService;
class LocalStorage;

class LoadSettingsFromLocalStorageImpl : public LoadSettingsFromLocalStorage
{
public:
    LoadSettingsFromLocalStorageImpl(std::shared_ptr<LocalStorage> storage,
                                     std::shared_ptr<LoadDatabaseSizeService> databaseSize)
        : m_storage(std::move(storage)), m_databaseSize(std::move(databaseSize))
    {
    }
    QCoro::Task<std::optional<StatusRecordingModel>> call() override;

private:
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<LoadDatabaseSizeService> m_databaseSize;
};
