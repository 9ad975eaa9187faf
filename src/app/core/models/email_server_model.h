#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The user's SMTP server, stored as JSON text under "email_server_key".
struct EmailServerModel {
    QString server;
    int port = 0;
    QString username;
    QString password;
    bool ssl = false;
    QStringList recipients;

    QJsonObject toJson() const;
    // Every key is required with its type; anything else throws std::invalid_argument.
    static EmailServerModel fromJson(const QJsonObject &json);
    static EmailServerModel fromLocalStorage(const QString &text);

    // For diagnostics: everything but the password.
    QString toString() const;
};
