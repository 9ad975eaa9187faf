#pragma once

#include "app/core/models/chat_model.h"

#include <QJsonObject>
#include <QString>

// One stored Telegram bot: its token and the chat it writes to.
struct BotModel {
    QString token;
    ChatModel chat;

    QJsonObject toJson() const;
    // The stored text: {"token":…,"chat":{"id":…,"username":…}}, compact,
    // its members in that order.
    QString toJsonText() const;
    // Throws std::invalid_argument unless "token" is a text and "chat" an object.
    static BotModel fromJson(const QJsonObject &json);

    bool operator==(const BotModel &) const = default;
};
