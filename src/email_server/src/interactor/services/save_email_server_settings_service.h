#pragma once

#include "app/core/models/email_server_model.h"

#include <QCoroTask>

// Stores the SMTP record and gives it back.
class SaveEmailServerSettingsService
{
public:
    virtual ~SaveEmailServerSettingsService() = default;
    virtual QCoro::Task<EmailServerModel> call(EmailServerModel model) = 0;
};
