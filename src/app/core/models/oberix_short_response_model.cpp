/*
 * Reads the code and desc fields, which OberixAuthorizationModel::fromJson also obtains through
 * this function.
 */
#include "app/core/models/oberix_short_response_model.h"

#include <stdexcept>

OberixShortResponseModel OberixShortResponseModel::fromJson(const QJsonObject &json)
{
    const QJsonValue code = json.value(QStringLiteral("code"));
    const QJsonValue desc = json.value(QStringLiteral("desc"));
    // toInt gives 0 for 1000.5, so the comparison fails and the reply is refused; 1000.0 passes as
    // 1000.
    if (!code.isDouble() || code.toDouble() != double(code.toInt()) || !desc.isString())
        throw std::invalid_argument("Malformed Oberix reply");
    return OberixShortResponseModel{code.toInt(), desc.toString()};
}
