/*
 * Reads and writes a bot record as JSON. The text form is put together by hand because QJsonObject
 * sorts its keys and would write "chat" before "token".
 */
#include "app/core/models/bot_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace {

// One JSON value as compact text (a string quoted and escaped).
QString jsonText(const QJsonValue &value)
{
    // QJsonDocument takes only an array or object at the top, so the value is wrapped and the
    // brackets cut off: ["a"] becomes "a", quotes kept.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QString BotModel::toJsonText() const
{
    // One arg() call fills all three places at once, so a "%2" inside the token is not replaced.
    return QStringLiteral("{\"token\":%1,\"chat\":{\"id\":%2,\"username\":%3}}")
        .arg(jsonText(token), QString::number(chat.id), jsonText(chat.username));
}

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
