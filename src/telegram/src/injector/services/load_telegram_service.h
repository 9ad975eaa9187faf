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
};

class LoadTelegramService
{
public:
    virtual ~LoadTelegramService() = default;
    // Never throws: a failure is a load with `error` set.
    virtual QCoro::Task<TelegramSettingsLoad> call() = 0;
};
