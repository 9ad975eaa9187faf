#pragma once

#include "telegram/src/injector/models/telegram_model.h"

#include <QCoroTask>

#include <optional>

class SaveTelegramService
{
public:
    virtual ~SaveTelegramService() = default;
    // Writes the switch and the bot list; the model once both are written,
    // none when anything failed (a write done before the failure stays).
    virtual QCoro::Task<std::optional<TelegramModel>> call(TelegramModel model) = 0;
    // Writes the switch alone; false when the write failed.
    virtual QCoro::Task<bool> saveEnabled(bool isEnabled) = 0;
    // Take one bot out of, or put one back into (at `index`, or at the end),
    // the list as it is stored now, read again first: bots the page never
    // read and texts that do not read as a bot stay as they are. False when
    // the list could not be read or written (nothing is written then).
    virtual QCoro::Task<bool> removeBot(QString token) = 0;
    virtual QCoro::Task<bool> insertBot(BotModel bot, int index) = 0;
};
