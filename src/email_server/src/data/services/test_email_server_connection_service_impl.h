#pragma once

#include "email_server/src/interactor/services/test_email_server_connection_service.h"

#include <QDateTime>

#include <functional>
#include <memory>

class SendEmailService;
struct EmailMessage;

// The test mail: from the typed user name (display name "Corvane") to the
// typed recipients, over the typed server. Addresses are checked before
// anything is sent.
class TestEmailServerConnectionServiceImpl : public TestEmailServerConnectionService
{
public:
    using Clock = std::function<QDateTime()>;

    explicit TestEmailServerConnectionServiceImpl(std::shared_ptr<SendEmailService> sendEmail,
                                                  Clock clock = &QDateTime::currentDateTime);
    QCoro::Task<void> call(EmailServerModel model) override;

    static EmailMessage messageFor(const EmailServerModel &model, const QDateTime &now);

private:
    std::shared_ptr<SendEmailService> m_sendEmail;
    Clock m_clock;
};
