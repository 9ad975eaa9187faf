#pragma once

#include "app/core/data/services/notifiers/notification_configuration.h"

// The Oberix channel: its flag in the secure store; every event type.
class OberixNotificationConfiguration : public NotificationConfiguration
{
    Q_OBJECT

public:
    static constexpr const char *injectionKey = "oberix_notification_configs";

    explicit OberixNotificationConfiguration(LocalStorage &storage);
};
