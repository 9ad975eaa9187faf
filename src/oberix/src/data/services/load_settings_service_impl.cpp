/*
 * Gathers six stored values into one model and reports the result as a state rather than by
 * throwing: success with the model, or an error with an empty one. The reads are started together
 * and awaited in turn, and a single failed read discards the answers of the others.
 */
#include "oberix/src/data/services/load_settings_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "oberix/src/interactor/states/oberix_state.h"

namespace Oberix {

LoadSettingsServiceImpl::LoadSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage)
    : m_storage(std::move(secureStorage))
{
}

QCoro::Task<std::shared_ptr<const OberixState>> LoadSettingsServiceImpl::call()
{
    // The coroutine can be suspended while the service is destroyed. This copy lives in the
    // coroutine's frame and keeps the storage alive, and nothing after it uses a member.
    auto storage = m_storage;
    try {
        // All six reads are under way before the first answer is awaited.
        auto enabled = storage->get<bool>(QString(StorageKeys::isOberixEnabled));
        auto domain = storage->get<QString>(QString(StorageKeys::oberixDomain));
        auto access = storage->get<QString>(QString(StorageKeys::oberixAccess));
        auto secret = storage->get<QString>(QString(StorageKeys::oberixSecret));
        auto trigger = storage->get<QString>(QString(StorageKeys::oberixTrigger));
        auto source = storage->get<QString>(QString(StorageKeys::oberixSource));
        // Each answer is taken apart from its co_await (GCC 12 and
        // temporaries in co_await expressions).
        const std::optional<bool> isEnabled = co_await enabled;
        const std::optional<QString> domainText = co_await domain;
        const std::optional<QString> accessText = co_await access;
        const std::optional<QString> secretText = co_await secret;
        const std::optional<QString> triggerText = co_await trigger;
        const std::optional<QString> sourceText = co_await source;
        OberixModel model;
        // A key that was never written is not an error: with an empty store the load still
        // succeeds, switched off and with empty texts.
        model.isEnabled = isEnabled.value_or(false);
        model.domain = domainText.value_or(QString());
        model.accessKey = accessText.value_or(QString());
        model.secretKey = secretText.value_or(QString());
        model.trigger = triggerText.value_or(QString());
        model.source = sourceText.value_or(QString());
        co_return std::make_shared<const SuccessOberixState>(model, 0);
    } catch (const std::exception &) {
        // Covers a throw while starting a read as well as one while awaiting it; values already
        // read are not passed on.
        co_return std::make_shared<const ErrorOberixState>(OberixModel::empty(), kLoadError);
    }
}

} // namespace Oberix
