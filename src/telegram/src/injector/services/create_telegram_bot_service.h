#pragma once

#include "app/core/models/bot_model.h"

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// The stored list is full, or holds the token already.
class BotLimitReachedException : public std::runtime_error
{
public:
    BotLimitReachedException() : std::runtime_error("Four bots are stored already") {}
};

class BotAlreadyStoredException : public std::runtime_error
{
public:
    BotAlreadyStoredException() : std::runtime_error("The bot is stored already") {}
};

class CreateTelegramBotService
{
public:
    virtual ~CreateTelegramBotService() = default;
    // Verifies the bot (getMe: its user name must be `username` exactly;
    // getUpdates: the private chat that sent `code`), appends it to the
    // stored list and returns it. Fails with InvalidTokenError,
    // InvalidBotUsernameError, ChatNotStartedError, BotLimitReachedException,
    // BotAlreadyStoredException, or any failure of the client or the store.
    virtual QCoro::Task<BotModel> call(QString token, QString username, QString code) = 0;
    // The welcome message to a bot's chat; the reply is not examined.
    virtual QCoro::Task<void> sendWelcome(BotModel bot) = 0;

    static inline const QString kWelcome = QStringLiteral("Seja Bem-vindo ao Bot Corvane");
};
