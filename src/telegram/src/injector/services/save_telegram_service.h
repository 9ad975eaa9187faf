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
};
