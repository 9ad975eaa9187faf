/*
 * Reads the export settings from local storage: nothing stored gives nullopt, while text that does
 * not parse throws, so callers can tell the two apart.
 */
#include "ups_history_management/src/data/services/load_automatic_export_settings_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

#include <stdexcept>

QCoro::Task<std::optional<StatusExportingModel>> LoadAutomaticExportSettingsImpl::call()
{
    // Holds the storage across the co_await, even if this object goes away.
    auto storage = m_storage;
    auto reading = storage->get<QString>(QString(StorageKeys::statusExporting));
    const std::optional<QString> text = co_await reading;
    if (!text)
        co_return std::nullopt;
    const std::optional<StatusExportingModel> model = StatusExportingModel::fromJson(*text);
    if (!model)
        throw std::runtime_error("the stored export settings cannot be read");
    co_return model;
}
