#pragma once

#include "app/utils/alerts/base_alert.h"

#include <QCoroTask>

// Stores one channel's alert choice. The callers pass both columns without
// their placeholders.
class SaveAlertsService
{
public:
    virtual ~SaveAlertsService() = default;
    virtual QCoro::Task<void> call(AlertColumn nonSelectedAlerts, AlertColumn selectedAlerts) = 0;
};
