#pragma once

#include "app/core/models/bot_model.h"

#include <QList>
#include <QStringList>

// The stored bot list: one JSON text per bot. A malformed text throws
// std::invalid_argument.
struct DecodeTelegramBots {
    static QList<BotModel> call(const QStringList &texts);
};
