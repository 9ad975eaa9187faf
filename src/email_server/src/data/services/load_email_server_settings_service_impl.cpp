/*
 * Reads the SMTP record's text from the given store and parses it into a model.
 */
#include "email_server/src/data/services/load_email_server_settings_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

LoadEmailServerSettingsServiceImpl::LoadEmailServerSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage)
    : m_storage(std::move(secureStorage))
{
}

QCoro::Task<std::optional<EmailServerModel>> LoadEmailServerSettingsServiceImpl::call()
{
    // Owned by the coroutine, so the store outlives the await even if this service does not.
    auto storage = m_storage;
    auto reading = storage->get<QString>(QString(StorageKeys::emailServer));
    const std::optional<QString> text = co_await reading;
    // An absent record is a normal result, not an error.
    if (!text)
        co_return std::nullopt;
    co_return EmailServerModel::fromLocalStorage(*text);
}
