#pragma once

#include "app/utils/alerts/alert_columns.h"
#include "telegram/src/injector/models/telegram_model.h"

#include <QString>

// What every state carries: the settings shown, the two alert columns, the
// step (0 the alerts, 1 the bots) and the one-time code the bot step shows.
class TelegramState
{
public:
    virtual ~TelegramState() = default;

    const TelegramModel model;
    const AlertColumns columns;
    const int step;
    const QString startCode;

    const AlertColumn &nonSelectedAlerts() const { return columns.nonSelectedAlerts; }
    const AlertColumn &selectedAlerts() const { return columns.selectedAlerts; }

protected:
    TelegramState(TelegramModel model, AlertColumns columns, int step, QString startCode)
        : model(std::move(model)), columns(std::move(columns)), step(step), startCode(std::move(startCode))
    {
    }
};

// The fields every state is built from; the holder fills them.
struct TelegramStateBase {
    TelegramModel model;
    AlertColumns columns;
    int step = 0;
    QString startCode;
};

#define TELEGRAM_STATE(Name)                                                                                           \
    class Name : public TelegramState                                                                                  \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(TelegramStateBase base)                                                                          \
            : TelegramState(std::move(base.model), std::move(base.columns), base.step, std::move(base.startCode))      \
        {                                                                                                              \
        }                                                                                                              \
    };

TELEGRAM_STATE(InitialTelegramState)
TELEGRAM_STATE(SuccessTelegramState)
TELEGRAM_STATE(CreatingBotState)
TELEGRAM_STATE(BotConnectionSuccess)
TELEGRAM_STATE(BotLimitReachedError)
TELEGRAM_STATE(BotAlreadyExistsError)
TELEGRAM_STATE(BotTokenError)
TELEGRAM_STATE(BotUsernameError)
// Any other failure of a creation: no network, a time-out, a reply that is
// not the Bot API's, a failed store write.
TELEGRAM_STATE(BotConnectionError)

#undef TELEGRAM_STATE

// Loaded, except the stored bots that could not be read: the page shows the
// rest and tells the user with `message`.
class DamagedBotsTelegramState : public SuccessTelegramState
{
public:
    DamagedBotsTelegramState(TelegramStateBase base, QString message)
        : SuccessTelegramState(std::move(base)), message(std::move(message))
    {
    }
    const QString message;
};

class ErrorTelegramState : public TelegramState
{
public:
    ErrorTelegramState(TelegramStateBase base, QString message)
        : TelegramState(std::move(base.model), std::move(base.columns), base.step, std::move(base.startCode)),
          message(std::move(message))
    {
    }
    const QString message;
};

class BotChatNotStartedError : public TelegramState
{
public:
    BotChatNotStartedError(TelegramStateBase base, QString username, QString token)
        : TelegramState(std::move(base.model), std::move(base.columns), base.step, std::move(base.startCode)),
          username(std::move(username)), token(std::move(token))
    {
    }
    const QString username;
    const QString token;
};

class BotDeletedState : public TelegramState
{
public:
    BotDeletedState(TelegramStateBase base, QList<BotModel> previousBots, BotModel deletedBot, int deletedIndex)
        : TelegramState(std::move(base.model), std::move(base.columns), base.step, std::move(base.startCode)),
          previousBots(std::move(previousBots)), deletedBot(std::move(deletedBot)), deletedIndex(deletedIndex)
    {
    }
    const QList<BotModel> previousBots;
    const BotModel deletedBot;
    const int deletedIndex;
};

class PreventiveDeleteBotState : public TelegramState
{
public:
    PreventiveDeleteBotState(TelegramStateBase base, int index)
        : TelegramState(std::move(base.model), std::move(base.columns), base.step, std::move(base.startCode)),
          index(index)
    {
    }
    const int index;
};
