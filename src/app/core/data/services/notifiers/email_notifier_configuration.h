#pragma once

#include "app/core/data/services/notifiers/notification_configuration.h"

// The email channel: its flag and selected event names in the preferences store.
class EmailNotifierConfiguration : public NotificationConfiguration
{
    Q_OBJECT

public:
    static constexpr const char *injectionKey = "email_notification_configs";

    explicit EmailNotifierConfiguration(LocalStorage &storage);
};
