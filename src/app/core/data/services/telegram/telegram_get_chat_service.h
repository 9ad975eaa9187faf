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
    // chat is that of the most recent private-chat update whose text is
    // "/start <code>" or holds `code`, the one-time code the settings showed
    // the user: never the chat of whoever wrote to the public bot first, who
    // may be a stranger. An empty code matches nothing.
    virtual QCoro::Task<ChatModel> call(QString token, QString username, QString code) = 0;
};
