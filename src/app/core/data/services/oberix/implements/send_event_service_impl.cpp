#include "app/core/data/services/oberix/implements/send_event_service_impl.h"

QCoro::Task<OberixShortResponseModel> SendEventServiceImpl::call(OberixSendEventParams params)
{
    const HttpResponseModel response = co_await m_http.post(HttpRequestModel{QStringLiteral("/bridge/event/push"), params.toJson()});
    co_return OberixShortResponseModel::fromJson(response.data);
}
