/*
 * Gives the base class the Oberix flag key and no selection key, so only the flag is configurable.
 */
#include "app/core/data/services/notifiers/oberix_notification_configuration.h"

#include "app/core/data/services/local_storage/storage_keys.h"

OberixNotificationConfiguration::OberixNotificationConfiguration(LocalStorage &storage)
    : NotificationConfiguration(storage, NotificationType::oberix, QString(StorageKeys::isOberixEnabled), std::nullopt)
{
}
