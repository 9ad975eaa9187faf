#pragma once

#include "app/core/data/services/notifiers/notification_configuration.h"

// The telegram channel: its flag and selected event names in the preferences store.
class TelegramNotifierConfiguration : public NotificationConfiguration
{
    Q_OBJECT

public:
    static constexpr const char *injectionKey = "telegram_notification_configs";

    explicit TelegramNotifierConfiguration(LocalStorage &storage);
};
