#pragma once

#include <QCoroTask>
#include <QString>

// sendMessage to one chat; the reply is not examined.
class TelegramSendMessageService
{
public:
    virtual ~TelegramSendMessageService() = default;
    virtual QCoro::Task<void> call(qint64 chatId, QString text, QString token) = 0;
};
