#pragma once

#include "app/core/models/oberix_short_response_model.h"
#include "app/core/models/oberix_send_event_params.h"

#include <QCoroTask>

// Pushes one event to the Oberix server.
class SendEventService
{
public:
    virtual ~SendEventService() = default;
    virtual QCoro::Task<OberixShortResponseModel> call(OberixSendEventParams params) = 0;
};
