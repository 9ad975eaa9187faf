#include "app/core/data/services/oberix/implements/heartbeat_service_impl.h"

QCoro::Task<OberixShortResponseModel> HeartbeatServiceImpl::call()
{
    const HttpResponseModel response = co_await m_http.post(HttpRequestModel{QStringLiteral("/account/heartbeat"), std::nullopt});
    co_return OberixShortResponseModel::fromJson(response.data);
}
