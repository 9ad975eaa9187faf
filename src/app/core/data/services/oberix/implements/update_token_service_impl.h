#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/oberix/update_token_service.h"

class UpdateTokenServiceImpl : public UpdateTokenService
{
public:
    explicit UpdateTokenServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Client failures pass through; a malformed reply throws std::invalid_argument.
    QCoro::Task<OberixAuthorizationModel> call(UpdateTokenServiceParams params) override;

private:
    BaseHttpService &m_http;
};
