#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/telegram/telegram_get_chat_service.h"

class TelegramGetChatServiceImpl : public TelegramGetChatService
{
public:
    explicit TelegramGetChatServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Throws InvalidTokenError for any status but 200 and ChatNotStartedError
    // when no update of that sender is there.
    QCoro::Task<ChatModel> call(QString token, QString username, QString senderUsername) override;

private:
    BaseHttpService &m_http;
};
