/*
 * Reads the stored recording record and puts the freshly counted history size into it. Both tasks
 * are awaited before the text is looked at, so the count is finished even when nothing is stored.
 */
#include "ups_history_management/src/data/services/load_settings_from_local_storage_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "ups_history_management/src/interactor/services/load_database_size_service.h"

#include <stdexcept>

QCoro::Task<std::optional<StatusRecordingModel>> LoadSettingsFromLocalStorageImpl::call()
{
    auto storage = m_storage;
    auto databaseSize = m_databaseSize;
    // Both start at once; the count runs on the database worker meanwhile.
    QCoro::Task<qint64> counting = databaseSize->call();
    QCoro::Task<std::optional<QString>> reading = storage->get<QString>(QString(StorageKeys::statusRecording));
    const std::optional<QString> text = co_await reading;
    const qint64 size = co_await counting;
    if (!text)
        co_return std::nullopt;
    const std::optional<StatusRecordingModel> model = StatusRecordingModel::fromJson(*text);
    // Text that is present but does not parse throws, which keeps it apart from nullopt, nothing
    // stored.
    if (!model)
        throw std::runtime_error("the stored recording settings cannot be read");
    co_return model->copyWith(size);
}
