#pragma once

#include "email_server/src/interactor/services/save_email_server_settings_service.h"

#include <memory>

class LocalStorage;

// Writes the record as compact JSON under "email_server_key" of the secure
// store, with its observers (the e-mail notifier) told.
class SaveEmailServerSettingsServiceImpl : public SaveEmailServerSettingsService
{
public:
    explicit SaveEmailServerSettingsServiceImpl(std::shared_ptr<LocalStorage> secureStorage);
    QCoro::Task<EmailServerModel> call(EmailServerModel model) override;

    static QString textOf(const EmailServerModel &model);

private:
    std::shared_ptr<LocalStorage> m_storage;
};
