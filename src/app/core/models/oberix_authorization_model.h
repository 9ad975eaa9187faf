#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A sign-in or refresh reply.
struct OberixAuthorizationModel {
    struct AuthorizationData {
        QString token;
        QString duration;
    };

    int code = 0;
    QString desc;
    std::optional<AuthorizationData> data;

    // Throws std::invalid_argument when a required field is missing or of
    // another type.
    static OberixAuthorizationModel fromJson(const QJsonObject &json);
};
