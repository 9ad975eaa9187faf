#pragma once

#include <QJsonObject>
#include <QString>

// A heartbeat or push reply.
struct OberixShortResponseModel {
    static constexpr int success = 1000;

    int code = 0;
    QString desc;

    // Throws std::invalid_argument without an integer "code" and a text "desc".
    static OberixShortResponseModel fromJson(const QJsonObject &json);
};
