#pragma once

#include <QString>

// What getMe tells of a bot.
struct TelegramBotModel {
    QString username;
};
