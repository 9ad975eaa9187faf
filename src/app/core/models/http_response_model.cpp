/*
 * Formats a reply as one line with its body as compact JSON, for example "HttpResponseModel(code:
 * 200, data: {})".
 */
#include "app/core/models/http_response_model.h"

#include <QJsonDocument>

QString HttpResponseModel::toString() const
{
    return QStringLiteral("HttpResponseModel(code: %1, data: %2)")
        .arg(code)
        .arg(QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}
