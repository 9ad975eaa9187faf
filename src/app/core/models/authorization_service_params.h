/*
 * Copies three texts unchanged into a JSON object whose keys match the field names; an unset text
 * becomes an empty string.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// The Oberix sign-in body.
struct AuthorizationServiceParams {
    QString accessKey;
    QString signature;
    QString timestamp;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("accessKey"), accessKey},
                {QStringLiteral("signature"), signature},
                {QStringLiteral("timestamp"), timestamp}};
    }
};
