/*
 * Declares the saver of the recording record, which depends on local storage for the write and on
 * the size service for the bytes it adds to the returned copy.
 */
#pragma once

#include "ups_history_management/src/interactor/services/save_settings_to_local_storage.h"

#include <memory>

class LoadDatabaseSizeService;
class LocalStorage;

class SaveSettingsToLocalStorageImpl : public SaveSettingsToLocalStorage
{
public:
    SaveSettingsToLocalStorageImpl(std::shared_ptr<LocalStorage> storage,
                                   std::shared_ptr<LoadDatabaseSizeService> databaseSize)
        : m_storage(std::move(storage)), m_databaseSize(std::move(databaseSize))
    {
    }
    QCoro::Task<StatusRecordingModel> call(StatusRecordingModel model) override;

private:
    std::shared_ptr<LocalStorage> m_storage;
    std::shared_ptr<LoadDatabaseSizeService> m_databaseSize;
};
