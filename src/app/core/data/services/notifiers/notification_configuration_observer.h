#pragma once

#include "app/core/data/services/notifiers/notification_config_model.h"

class NotificationConfigurationObserver
{
public:
    virtual ~NotificationConfigurationObserver() = default;
    // The enabled entries of one configuration, in its order.
    virtual void onUpdate(const NotificationConfigs &configs) = 0;
};
