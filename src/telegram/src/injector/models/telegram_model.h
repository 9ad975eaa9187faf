#pragma once

#include "app/core/models/bot_model.h"

#include <QList>

#include <algorithm>
#include <optional>

// The Telegram settings shown: the alerts switch and the stored bots, in the
// order they were added (at most four).
struct TelegramModel {
    bool isEnabled = false;
    QList<BotModel> bots;

    static constexpr int maxBots = 4;

    static TelegramModel empty() { return {}; }
    TelegramModel copyWith(std::optional<bool> enabled = std::nullopt,
                           std::optional<QList<BotModel>> newBots = std::nullopt) const
    {
        return TelegramModel{enabled.value_or(isEnabled), newBots.value_or(bots)};
    }
    bool holdsToken(const QString &token) const
    {
        return std::any_of(bots.begin(), bots.end(), [&token](const BotModel &bot) { return bot.token == token; });
    }

    bool operator==(const TelegramModel &) const = default;
};
