#pragma once

#include "app/core/data/services/http/base_http_service.h"
#include "app/core/data/services/oberix/authorization_service.h"

class AuthorizationServiceImpl : public AuthorizationService
{
public:
    explicit AuthorizationServiceImpl(BaseHttpService &http) : m_http(http) {}
    // Client failures pass through; a malformed reply throws std::invalid_argument.
    QCoro::Task<OberixAuthorizationModel> call(AuthorizationServiceParams params) override;

private:
    BaseHttpService &m_http;
};
