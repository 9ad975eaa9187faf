#pragma once

#include "app/core/models/telegram_bot_model.h"

#include <QCoroTask>
#include <QString>

// getMe: the bot behind a token.
class TelegramGetBotService
{
public:
    virtual ~TelegramGetBotService() = default;
    virtual QCoro::Task<TelegramBotModel> call(QString token) = 0;
};
