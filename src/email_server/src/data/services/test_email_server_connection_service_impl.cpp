/*
 * Checks the addresses typed in the form, builds the test mail and hands it to the SMTP sender
 * with the typed settings. Nothing is read from storage, so settings can be tried before they are
 * saved. Failures reach the caller as exceptions from the awaited task.
 */
#include "email_server/src/data/services/test_email_server_connection_service_impl.h"

#include "app/core/data/errors/email_exception.h"
#include "app/core/data/services/smtp/send_email_service.h"
#include "app/core/models/email_message.h"
#include "app/utils/email_address.h"
#include "email_server/src/data/services/test_email_html.h"

TestEmailServerConnectionServiceImpl::TestEmailServerConnectionServiceImpl(std::shared_ptr<SendEmailService> sendEmail,
                                                                           Clock clock)
    : m_sendEmail(std::move(sendEmail)), m_clock(std::move(clock))
{
}

// Static and given the time, so its result depends only on its arguments. The subject shows
// minutes but no seconds: two tests within one minute share it.
EmailMessage TestEmailServerConnectionServiceImpl::messageFor(const EmailServerModel &model, const QDateTime &now)
{
    return EmailMessage{model.username,
                        QStringLiteral("Corvane"),
                        model.recipients,
                        QStringLiteral("Teste de conexão do UPS ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                        testEmailHtml(),
                        QStringLiteral("This is the plain text.\nThis is line 2 of the text part.")};
}

QCoro::Task<void> TestEmailServerConnectionServiceImpl::call(EmailServerModel model)
{
    if (!EmailAddress::isValid(model.username))
        throw InvalidSenderError();
    // The loop below would accept an empty list without complaint, so it is refused here.
    if (model.recipients.isEmpty())
        throw InvalidRecipientsError();
    for (const QString &recipient : std::as_const(model.recipients)) {
        if (!EmailAddress::isValid(recipient))
            throw InvalidRecipientsError();
    }
    const SmtpServerSettings server{model.server, model.port, model.ssl, model.username, model.password};
    // Holds the sender for the whole await, independently of this service.
    auto send = m_sendEmail;
    QCoro::Task<void> sending = send->call(messageFor(model, m_clock()), server);
    co_await sending;
}
