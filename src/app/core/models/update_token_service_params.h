/*
 * Holds three strings and writes them to a JSON object under their own names, the timestamp as
 * text too.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// The Oberix token-refresh body.
struct UpdateTokenServiceParams {
    QString signature;
    QString timestamp;
    QString token;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("signature"), signature},
                {QStringLiteral("timestamp"), timestamp},
                {QStringLiteral("token"), token}};
    }
};
