#include "app/core/models/bot_model.h"

#include <stdexcept>

QJsonObject BotModel::toJson() const
{
    return QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("chat"), chat.toJson()}};
}

BotModel BotModel::fromJson(const QJsonObject &json)
{
    const QJsonValue token = json.value(QStringLiteral("token"));
    const QJsonValue chat = json.value(QStringLiteral("chat"));
    if (!token.isString() || !chat.isObject())
        throw std::invalid_argument("Malformed bot record");
    return BotModel{token.toString(), ChatModel::fromJson(chat.toObject())};
}
