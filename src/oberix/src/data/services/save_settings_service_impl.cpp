/*
 * Checks the domain, then stores the settings one by one, and returns the given model only when
 * every write has gone through.
 */
#include "oberix/src/data/services/save_settings_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "oberix/src/ui/utils/domain_input_formatter.h"

namespace Oberix {

SaveSettingsServiceImpl::SaveSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage)
    : m_storage(std::move(secureStorage))
{
}

QCoro::Task<std::optional<OberixModel>> SaveSettingsServiceImpl::call(OberixModel model)
{
    // An empty domain passes, so the settings can be saved before an address is known or after it
    // is cleared.
    if (!model.domain.isEmpty() && !DomainInputFormatter::isIpv4Address(model.domain))
        co_return std::nullopt;
    auto storage = m_storage;
    const QList<QPair<QString, QVariant>> writes{
        {QString(StorageKeys::isOberixEnabled), model.isEnabled},
        {QString(StorageKeys::oberixDomain), model.domain},
        {QString(StorageKeys::oberixAccess), model.accessKey},
        {QString(StorageKeys::oberixSecret), model.secretKey},
        {QString(StorageKeys::oberixTrigger), model.trigger},
        {QString(StorageKeys::oberixSource), model.source},
    };
    try {
        // Each write is awaited before the next starts, which fixes the order: if the third
        // throws, the flag and the domain are stored and the last three are never tried.
        for (const auto &[key, value] : writes) {
            QCoro::Task<void> writing = storage->set(key, value);
            co_await writing;
        }
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    co_return model;
}

} // namespace Oberix
