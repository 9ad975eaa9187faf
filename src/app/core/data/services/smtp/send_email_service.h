#pragma once

#include "app/core/models/email_message.h"
#include "app/core/models/smtp_server_settings.h"

#include <QCoroTask>

#include <optional>

// Sends one mail; every failure is an EmailException.
class SendEmailService
{
public:
    virtual ~SendEmailService() = default;
    // Without settings they come from the stored server record.
    virtual QCoro::Task<void> call(EmailMessage message, std::optional<SmtpServerSettings> server = std::nullopt) = 0;
};
