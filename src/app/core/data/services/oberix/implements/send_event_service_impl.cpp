/*
 * Posts one event as JSON to the push path and parses the reply body, leaving its reply code for
 * the caller to judge.
 */
#include "app/core/data/services/oberix/implements/send_event_service_impl.h"

QCoro::Task<OberixShortResponseModel> SendEventServiceImpl::call(OberixSendEventParams params)
{
    // Built first: GCC 12 mishandles class temporaries inside co_await.
    HttpRequestModel request{QStringLiteral("/bridge/event/push"), params.toJson()};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    co_return OberixShortResponseModel::fromJson(response.data);
}
