/*
 * Binds the shared channel configuration to the e-mail flag and selection keys; the base class
 * does the reading and updating.
 */
#include "app/core/data/services/notifiers/email_notifier_configuration.h"

#include "app/core/data/services/local_storage/storage_keys.h"

EmailNotifierConfiguration::EmailNotifierConfiguration(LocalStorage &storage)
    : NotificationConfiguration(storage, NotificationType::email, QString(StorageKeys::emailAlertsEnabled), QString(StorageKeys::emailSelectedFields))
{
}
