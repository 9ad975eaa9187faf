/*
 * Abstract call that takes a signature, its timestamp and the current token, and asynchronously
 * yields the authorization reply.
 */
#pragma once

#include "app/core/models/oberix_authorization_model.h"
#include "app/core/models/update_token_service_params.h"

#include <QCoroTask>

// Refreshes the Oberix session token.
class UpdateTokenService
{
public:
    virtual ~UpdateTokenService() = default;
    virtual QCoro::Task<OberixAuthorizationModel> call(UpdateTokenServiceParams params) = 0;
};
