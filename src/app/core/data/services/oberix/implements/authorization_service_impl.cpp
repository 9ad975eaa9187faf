/*
 * Posts the sign-in parameters as JSON and parses the answer; the reply's code is passed on
 * without being judged.
 */
#include "app/core/data/services/oberix/implements/authorization_service_impl.h"

QCoro::Task<OberixAuthorizationModel> AuthorizationServiceImpl::call(AuthorizationServiceParams params)
{
    const HttpResponseModel response = co_await m_http.post(HttpRequestModel{QStringLiteral("/account/authorize"), params.toJson()});
    co_return OberixAuthorizationModel::fromJson(response.data);
}
