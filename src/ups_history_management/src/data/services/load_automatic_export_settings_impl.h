/*
 * Declares the loader of the automatic export settings, which shares ownership of the local
 * storage and returns an optional because nothing may be stored.
 */
#pragma once

#include "ups_history_management/src/interactor/services/load_automatic_export_settings.h"

#include <memory>

class LocalStorage;

class LoadAutomaticExportSettingsImpl : public LoadAutomaticExportSettings
{
public:
    explicit LoadAutomaticExportSettingsImpl(std::shared_ptr<LocalStorage> storage) : m_storage(std::move(storage)) {}
    QCoro::Task<std::optional<StatusExportingModel>> call() override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};
