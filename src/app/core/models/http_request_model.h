#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One JSON request: a path relative to the client's base address and an
// optional body.
struct HttpRequestModel {
    QString path;
    std::optional<QJsonObject> data = std::nullopt;
};
