#include "app/core/data/services/oberix/implements/heartbeat_service_impl.h"

QCoro::Task<OberixShortResponseModel> HeartbeatServiceImpl::call()
{
    // Built first: GCC 12 mishandles class temporaries inside co_await.
    HttpRequestModel request{QStringLiteral("/account/heartbeat"), std::nullopt};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    co_return OberixShortResponseModel::fromJson(response.data);
}
