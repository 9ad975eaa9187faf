#pragma once

#include "app/core/models/bot_model.h"

#include <QList>
#include <QStringList>

#include <optional>

// The stored bot list: one JSON text per bot.
struct DecodeTelegramBots {
    // Every text, or std::invalid_argument for the first malformed one.
    static QList<BotModel> call(const QStringList &texts);

    // The bots that can be read, in order, and how many texts could not.
    struct Readable {
        QList<BotModel> bots;
        int damaged = 0;
    };
    static Readable readable(const QStringList &texts);

    // One text's bot, or none when it is no bot.
    static std::optional<BotModel> one(const QString &text);
};
