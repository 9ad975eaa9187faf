/*
 * Gives the base class a flag key and a selection key, so the channel takes selected events, not
 * all.
 */
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"

#include "app/core/data/services/local_storage/storage_keys.h"

TelegramNotifierConfiguration::TelegramNotifierConfiguration(LocalStorage &storage)
    : NotificationConfiguration(storage, NotificationType::telegram, QString(StorageKeys::isTelegramEnabled), QString(StorageKeys::telegramSelectedFields))
{
}
