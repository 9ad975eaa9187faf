#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/oberix/send_event_service.h"

class SendEventServiceImpl : public SendEventService
{
public:
    explicit SendEventServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Client failures pass through; a malformed reply throws std::invalid_argument.
    QCoro::Task<OberixShortResponseModel> call(OberixSendEventParams params) override;

private:
    BaseHttpService &m_http;
};
