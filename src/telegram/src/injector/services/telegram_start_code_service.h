#pragma once

#include <QString>

// The one-time code a user sends to a new bot, so that the bot's chat is
// known to be the user's own.
class TelegramStartCodeService
{
public:
    virtual ~TelegramStartCodeService() = default;
    virtual QString next() = 0;
};
