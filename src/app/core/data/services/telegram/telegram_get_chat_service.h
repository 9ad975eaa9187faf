#pragma once

#include "app/core/models/chat_model.h"

#include <QCoroTask>
#include <QString>


// getUpdates: the chat a bot should write to.
class TelegramGetChatService
{
public:
    virtual ~TelegramGetChatService() = default;
    // `username` is the bot's name as typed and goes into the record. The
    // chat is that of the first update written by `senderUsername`, the
    // user's own Telegram name (compared without "@" and case): never the
    // chat of whoever wrote to the bot first, who may be a stranger. An empty
    // name matches nobody.
    virtual QCoro::Task<ChatModel> call(QString token, QString username, QString senderUsername) = 0;
};
