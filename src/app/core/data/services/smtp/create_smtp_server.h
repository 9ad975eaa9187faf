#pragma once

#include "app/core/models/smtp_server_settings.h"

#include <QCoroTask>

class LocalStorage;

// The SMTP settings of the stored server record, read anew on every call.
class CreateSmtpServer
{
public:
    explicit CreateSmtpServer(LocalStorage &secureStorage) : m_storage(secureStorage) {}
    virtual ~CreateSmtpServer() = default;

    // Throws InternalEmailServerError when no readable record is stored.
    virtual QCoro::Task<SmtpServerSettings> call();

private:
    LocalStorage &m_storage;
};
