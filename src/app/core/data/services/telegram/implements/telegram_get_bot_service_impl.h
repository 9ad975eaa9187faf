#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/telegram/telegram_get_bot_service.h"

class TelegramGetBotServiceImpl : public TelegramGetBotService
{
public:
    explicit TelegramGetBotServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Throws InvalidTokenError for any status but 200 and
    // std::invalid_argument for a result without id, first_name and username.
    QCoro::Task<TelegramBotModel> call(QString token) override;

private:
    BaseHttpService &m_http;
};
