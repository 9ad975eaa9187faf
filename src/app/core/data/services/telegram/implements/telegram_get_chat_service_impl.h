#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/telegram/telegram_get_chat_service.h"

#include <QJsonObject>

class TelegramGetChatServiceImpl : public TelegramGetChatService
{
public:
    explicit TelegramGetChatServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Throws InvalidTokenError for any status but 200 and ChatNotStartedError
    // when no private chat sent the code.
    QCoro::Task<ChatModel> call(QString token, QString username, QString code) override;

    // Whether one update is a private-chat message that carries `code`
    // ("/start <code>", or the code anywhere in the text, in any case).
    static bool carriesCode(const QJsonObject &update, const QString &code);

private:
    BaseHttpService &m_http;
};
