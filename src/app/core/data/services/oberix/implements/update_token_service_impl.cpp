/*
 * Posts the signed refresh parameters as JSON and parses the reply body; storing the new token and
 * judging the code are left to the caller.
 */
#include "app/core/data/services/oberix/implements/update_token_service_impl.h"

QCoro::Task<OberixAuthorizationModel> UpdateTokenServiceImpl::call(UpdateTokenServiceParams params)
{
    // Built first: GCC 12 mishandles class temporaries inside co_await.
    HttpRequestModel request{QStringLiteral("/account/token/update"), params.toJson()};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    co_return OberixAuthorizationModel::fromJson(response.data);
}
