#include "app/core/data/services/oberix/implements/update_token_service_impl.h"

QCoro::Task<OberixAuthorizationModel> UpdateTokenServiceImpl::call(UpdateTokenServiceParams params)
{
    const HttpResponseModel response = co_await m_http.post(HttpRequestModel{QStringLiteral("/account/token/update"), params.toJson()});
    co_return OberixAuthorizationModel::fromJson(response.data);
}
