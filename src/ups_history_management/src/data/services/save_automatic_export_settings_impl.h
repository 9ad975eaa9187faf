/*
 * Declares the saver of the automatic-export record, which needs nothing but the local storage and
 * shares it with its other holders.
 */
#pragma once

#include "ups_history_management/src/interactor/services/save_automatic_export_settings.h"

#include <memory>

class LocalStorage;

class SaveAutomaticExportSettingsImpl : public SaveAutomaticExportSettings
{
public:
    explicit SaveAutomaticExportSettingsImpl(std::shared_ptr<LocalStorage> storage) : m_storage(std::move(storage)) {}
    QCoro::Task<StatusExportingModel> call(StatusExportingModel model) override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};
