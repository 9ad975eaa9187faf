/*
 * Converts a chat to and from its stored JSON, and builds one from a Telegram update. A missing id
 * becomes 0 and a missing username an empty text; only an update without a message object throws.
 */
#include "app/core/models/chat_model.h"

#include <stdexcept>

QJsonObject ChatModel::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("username"), username}};
}

ChatModel ChatModel::fromJson(const QJsonObject &json)
{
    return ChatModel{json.value(QStringLiteral("id")).toInteger(0), json.value(QStringLiteral("username")).toString()};
}

ChatModel ChatModel::fromRequestJson(const QJsonObject &update)
{
    const QJsonValue message = update.value(QStringLiteral("message"));
    if (!message.isObject())
        throw std::invalid_argument("Telegram update without a message");
    // A message without a chat object yields an empty one here, hence id 0.
    const QJsonObject chat = message.toObject().value(QStringLiteral("chat")).toObject();
    return ChatModel{chat.value(QStringLiteral("id")).toInteger(0), update.value(QStringLiteral("username")).toString()};
}
