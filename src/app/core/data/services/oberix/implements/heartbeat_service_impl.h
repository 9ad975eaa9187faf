#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/oberix/heartbeat_service.h"

class HeartbeatServiceImpl : public HeartbeatService
{
public:
    explicit HeartbeatServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Client failures pass through; a malformed reply throws std::invalid_argument.
    QCoro::Task<OberixShortResponseModel> call() override;

private:
    BaseHttpService &m_http;
};
