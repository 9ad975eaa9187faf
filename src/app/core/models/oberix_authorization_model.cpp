/*
 * Reads an authorization reply in two steps: OberixShortResponseModel::fromJson checks code and
 * desc, then the optional data object is checked here. The code is stored without being judged, so
 * the caller has to look at it.
 */
#include "app/core/models/oberix_authorization_model.h"

#include "app/core/models/oberix_short_response_model.h"

#include <stdexcept>

OberixAuthorizationModel OberixAuthorizationModel::fromJson(const QJsonObject &json)
{
    const OberixShortResponseModel head = OberixShortResponseModel::fromJson(json);
    OberixAuthorizationModel model{head.code, head.desc, std::nullopt};
    const QJsonValue data = json.value(QStringLiteral("data"));
    // Absent or null data leaves the optional empty. An object must hold both texts, and another
    // kind of value, such as an array, throws.
    if (data.isObject()) {
        const QJsonValue token = data.toObject().value(QStringLiteral("token"));
        const QJsonValue duration = data.toObject().value(QStringLiteral("duration"));
        if (!token.isString() || !duration.isString())
            throw std::invalid_argument("Malformed Oberix authorization data");
        model.data = AuthorizationData{token.toString(), duration.toString()};
    } else if (!data.isUndefined() && !data.isNull()) {
        throw std::invalid_argument("Malformed Oberix authorization data");
    }
    return model;
}
