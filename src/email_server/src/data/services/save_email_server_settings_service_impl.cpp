/*
 * Turns the SMTP record into JSON text and writes it to the given store.
 */
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

#include <QJsonDocument>

SaveEmailServerSettingsServiceImpl::SaveEmailServerSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage)
    : m_storage(std::move(secureStorage))
{
}

QString SaveEmailServerSettingsServiceImpl::textOf(const EmailServerModel &model)
{
    return QString::fromUtf8(QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact));
}

QCoro::Task<EmailServerModel> SaveEmailServerSettingsServiceImpl::call(EmailServerModel model)
{
    // Keeps the store alive during the write, whatever happens to this service.
    auto storage = m_storage;
    auto writing = storage->set(QString(StorageKeys::emailServer), textOf(model));
    co_await writing;
    // Reached only when the write did not throw; the model is returned as given, not read back.
    co_return model;
}
