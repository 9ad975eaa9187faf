#pragma once

#include "app/utils/alerts/alert_columns.h"
#include "telegram/src/injector/models/telegram_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// What a load found: the stored settings and alert columns, or the defaults
// with the message of the failure.
struct TelegramSettingsLoad {
    TelegramModel model;
    AlertColumns columns;
    std::optional<QString> error;
    // Some stored bots could not be read and are not in `model`; the rest
    // loaded. The message says so.
    std::optional<QString> damagedBots;
};

class LoadTelegramService
{
public:
    virtual ~LoadTelegramService() = default;
    // Never throws: a failure is a load with `error` set.
    virtual QCoro::Task<TelegramSettingsLoad> call() = 0;
};
