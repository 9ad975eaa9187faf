#pragma once

#include "app/core/models/email_server_model.h"

#include <QCoroTask>

#include <optional>

// Reads the stored SMTP record; none when nothing is stored. A read or
// decoding failure throws.
class LoadEmailServerSettingsService
{
public:
    virtual ~LoadEmailServerSettingsService() = default;
    virtual QCoro::Task<std::optional<EmailServerModel>> call() = 0;
};
