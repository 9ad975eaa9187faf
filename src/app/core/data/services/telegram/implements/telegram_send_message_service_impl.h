/*
 * Declares the sender of a text to one Telegram chat, which posts through an HTTP service given
 * from outside.
 */
#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/telegram/telegram_send_message_service.h"

class TelegramSendMessageServiceImpl : public TelegramSendMessageService
{
public:
    explicit TelegramSendMessageServiceImpl(BaseHttpService &http) : m_http(http) {}
    QCoro::Task<void> call(qint64 chatId, QString text, QString token) override;

private:
    /* Not owned: it has to outlive the calls still running. */
    BaseHttpService &m_http;
};
