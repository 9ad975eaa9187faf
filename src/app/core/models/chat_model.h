#pragma once

#include <QJsonObject>
#include <QString>

// The Telegram chat a bot writes to, with the bot's user name as the user
// typed it.
struct ChatModel {
    qint64 id = 0;
    QString username;

    QJsonObject toJson() const;
    static ChatModel fromJson(const QJsonObject &json);
    // One update of getUpdates, carrying the "username" entry added by the
    // caller; an update without a "message" object throws std::invalid_argument.
    static ChatModel fromRequestJson(const QJsonObject &update);

    bool operator==(const ChatModel &) const = default;
};
