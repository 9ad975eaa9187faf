#pragma once

#include "app/core/models/oberix_short_response_model.h"

#include <QCoroTask>

// Keeps the Oberix session alive; also the settings screen's connection test.
class HeartbeatService
{
public:
    virtual ~HeartbeatService() = default;
    virtual QCoro::Task<OberixShortResponseModel> call() = 0;
};
