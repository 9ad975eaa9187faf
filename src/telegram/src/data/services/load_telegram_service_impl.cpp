#include "telegram/src/data/services/load_telegram_service_impl.h"

#include "app/core/data/services/alerts/alert_columns_loader.h"
#include "app/core/data/services/alerts/alert_storage_keys.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "telegram/src/data/services/keyring_probe.h"

#include <stdexcept>

LoadTelegramServiceImpl::LoadTelegramServiceImpl(std::shared_ptr<LocalStorage> preferences, AlertsBuilder builder,
                                                 std::shared_ptr<LocalStorage> secureStorage)
    : m_preferences(std::move(preferences)), m_builder(builder), m_secure(std::move(secureStorage))
{
}

QCoro::Task<TelegramSettingsLoad> LoadTelegramServiceImpl::call()
{
    auto preferences = m_preferences;
    auto secure = m_secure;
    const AlertsBuilder builder = m_builder;
    const AlertStorageKeys keys = AlertStorageKeys::telegram();
    try {
        // The four reads start together.
        QCoro::Task<std::optional<bool>> enabledRead = preferences->get<bool>(QString(StorageKeys::isTelegramEnabled));
        QCoro::Task<std::optional<QStringList>> selectedRead = preferences->getList(keys.selectedAlerts);
        QCoro::Task<std::optional<QStringList>> flagsRead = preferences->getList(keys.selectedAlertMessages);
        QCoro::Task<std::optional<QStringList>> botsRead = secure->getList(QString(StorageKeys::telegramBotList));
        const std::optional<bool> enabled = co_await enabledRead;
        const std::optional<QStringList> selected = co_await selectedRead;
        const std::optional<QStringList> flags = co_await flagsRead;
        const std::optional<QStringList> bots = co_await botsRead;
        // The keyring store reads "no keyring" as "nothing stored": a list
        // that is not there must not pass for an empty one when the keyring
        // did not answer at all.
        if (!bots) {
            if (auto keyring = std::dynamic_pointer_cast<SecureStorage>(secure)) {
                QCoro::Task<bool> probing =
                    KeyringProbe::answers(keyring->serviceName(), QString(StorageKeys::telegramBotList));
                if (!co_await probing)
                    throw std::runtime_error("The keyring does not answer");
            }
        }

        TelegramSettingsLoad load;
        load.columns = AlertColumnsLoader::build(builder, selected, flags);
        // A damaged bot text costs that bot alone: the switch, the alerts and
        // the other bots are as stored, and the page says what is missing.
        const DecodeTelegramBots::Readable read = DecodeTelegramBots::readable(bots.value_or(QStringList()));
        load.model = TelegramModel{enabled.value_or(false), read.bots};
        if (read.damaged > 0)
            load.damagedBots = kDamagedBots;
        co_return load;
    } catch (const std::exception &) {
        co_return TelegramSettingsLoad{TelegramModel::empty(), AlertColumns{builder.skeleton(), builder.placeholder()},
                                       kLoadError};
    }
}
