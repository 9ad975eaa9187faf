/*
 * Interface of the sign-in request. A refusal can arrive as a code in the reply, which the caller
 * must check.
 */
#pragma once

#include "app/core/models/oberix_authorization_model.h"
#include "app/core/models/authorization_service_params.h"

#include <QCoroTask>

// Signs in to the Oberix server.
class AuthorizationService
{
public:
    virtual ~AuthorizationService() = default;
    virtual QCoro::Task<OberixAuthorizationModel> call(AuthorizationServiceParams params) = 0;
};
