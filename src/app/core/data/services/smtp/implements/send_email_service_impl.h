#pragma once

#include "app/core/data/services/smtp/send_email_service.h"

#include <QString>

#include <chrono>

class CreateSmtpServer;

// SMTP over libcurl, one connection per mail, run in a worker thread. With
// "ssl" the session is TLS from the start; without it the server must offer
// STARTTLS, which is done before any login. Certificates are verified.
class SendEmailServiceImpl : public SendEmailService
{
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
        std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
        // Extra trust anchors (a PEM file); empty means the system's.
        QString caBundlePath;
    };

    explicit SendEmailServiceImpl(CreateSmtpServer &createSmtpServer);
    SendEmailServiceImpl(CreateSmtpServer &createSmtpServer, Options options);

    QCoro::Task<void> call(EmailMessage message, std::optional<SmtpServerSettings> server = std::nullopt) override;

    // What one exchange ended with, for mapping to an EmailException.
    struct Outcome {
        int curlCode = 0;
        long smtpCode = 0;
        QString error; // curl's own text; never shown or logged
        // The server answered a recipient (RCPT) with a permanent refusal (5xx).
        bool recipientRefused = false;
    };
    // Throws the EmailException for a failed outcome; returns for success.
    static void raiseFor(const Outcome &outcome);

private:
    CreateSmtpServer &m_createSmtpServer;
    Options m_options;
};
