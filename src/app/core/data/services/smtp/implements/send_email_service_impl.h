#pragma once

#include "app/core/data/services/smtp/send_email_service.h"

#include <QString>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>

class CreateSmtpServer;

// SMTP over libcurl, one connection per mail, run in worker threads of the
// service's own: a server that accepts and never answers holds a worker for
// the whole time-out, and must hold nothing else of the program. With "ssl"
// the session is TLS from the start; without it the server must offer
// STARTTLS, which is done before any login. Certificates are verified.
// Destroying the service breaks off the mails still being sent (within about
// a second) and waits for their workers.
class SendEmailServiceImpl : public SendEmailService
{
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
        std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
        // Extra trust anchors (a PEM file); empty means the system's.
        QString caBundlePath;
    };

    // Mails sent at the same time; later ones wait for a worker.
    static constexpr int MaxConcurrentMails = 4;

    explicit SendEmailServiceImpl(CreateSmtpServer &createSmtpServer);
    SendEmailServiceImpl(CreateSmtpServer &createSmtpServer, Options options);
    ~SendEmailServiceImpl() override;
    SendEmailServiceImpl(const SendEmailServiceImpl &) = delete;
    SendEmailServiceImpl &operator=(const SendEmailServiceImpl &) = delete;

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
    // Read by the workers' transfers, which stop once it is set.
    std::shared_ptr<std::atomic_bool> m_stopping = std::make_shared<std::atomic_bool>(false);
    QThreadPool m_workers;
};
