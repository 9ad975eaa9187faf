/*
 * Reads the stored server record and turns it into SMTP settings, folding a failed read, an absent
 * record and an unreadable one into a single error.
 */
#include "app/core/data/services/smtp/create_smtp_server.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/models/email_server_model.h"

QCoro::Task<SmtpServerSettings> CreateSmtpServer::call()
{
    std::optional<EmailServerModel> model;
    try {
        QString key = StorageKeys::emailServer;
        const std::optional<QString> text = co_await m_storage.get<QString>(std::move(key));
        if (text)
            model = EmailServerModel::fromLocalStorage(*text);
    } catch (const std::exception &) {
    }
    // The catch above swallows its exception on purpose: the model stays empty and the failure is
    // reported here.
    if (!model)
        throw InternalEmailServerError();
    co_return SmtpServerSettings{model->server, model->port, model->ssl, model->username, model->password};
}
