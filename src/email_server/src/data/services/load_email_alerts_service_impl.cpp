/*
 * Delegates loading to an AlertColumnsLoader set up with the e-mail keys.
 */
#include "email_server/src/data/services/load_email_alerts_service_impl.h"

LoadEmailAlertsServiceImpl::LoadEmailAlertsServiceImpl(std::shared_ptr<LocalStorage> storage, AlertsBuilder builder)
    : m_loader(std::make_shared<AlertColumnsLoader>(std::move(storage), AlertStorageKeys::email(), builder))
{
}

QCoro::Task<AlertColumns> LoadEmailAlertsServiceImpl::call()
{
    // The local copy keeps the loader alive across the await, even without this service.
    auto loader = m_loader;
    QCoro::Task<AlertColumns> loading = loader->call();
    co_return co_await loading;
}
