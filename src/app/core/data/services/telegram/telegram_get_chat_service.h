#pragma once

#include "app/core/models/chat_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// getUpdates: the chat a bot should write to.
class TelegramGetChatService
{
public:
    virtual ~TelegramGetChatService() = default;
    // `username` is the bot's name as typed and goes into the record. With
    // `senderUsername` the chat is that of the first update written by that
    // Telegram user (compared without "@" and case); without it, that of the
    // first update.
    virtual QCoro::Task<ChatModel> call(QString token, QString username,
                                        std::optional<QString> senderUsername = std::nullopt) = 0;
};
