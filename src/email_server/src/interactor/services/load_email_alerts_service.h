#pragma once

#include "app/utils/alerts/alert_columns.h"

#include <QCoroTask>

// The e-mail channel's two alert columns, built from its stored keys.
class LoadEmailAlertsService
{
public:
    virtual ~LoadEmailAlertsService() = default;
    virtual QCoro::Task<AlertColumns> call() = 0;
};
