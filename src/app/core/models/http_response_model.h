#pragma once

#include <QJsonObject>
#include <QString>

// One answer of a JSON request: the HTTP status and the reply's JSON object.
struct HttpResponseModel {
    int code = 404;
    QJsonObject data;

    QString toString() const;
};
