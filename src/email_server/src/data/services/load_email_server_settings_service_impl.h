/*
 * Declares the coroutine service that reads the saved SMTP record.
 */
#pragma once

#include "email_server/src/interactor/services/load_email_server_settings_service.h"

#include <memory>

// A forward declaration is enough, as the header only names the class inside a shared_ptr.
class LocalStorage;

// The record under "email_server_key" of the secure store.
class LoadEmailServerSettingsServiceImpl : public LoadEmailServerSettingsService
{
public:
    explicit LoadEmailServerSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage);
    QCoro::Task<std::optional<EmailServerModel>> call() override;

private:
    std::shared_ptr<LocalStorage> m_storage;
};
