#include "telegram/src/data/services/save_telegram_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"

SaveTelegramServiceImpl::SaveTelegramServiceImpl(std::shared_ptr<LocalStorage> preferences,
                                                 std::shared_ptr<LocalStorage> secureStorage)
    : m_preferences(std::move(preferences)), m_secure(std::move(secureStorage))
{
}

QStringList SaveTelegramServiceImpl::textsOf(const QList<BotModel> &bots)
{
    QStringList texts;
    for (const BotModel &bot : bots)
        texts.append(bot.toJsonText());
    return texts;
}

QCoro::Task<std::optional<TelegramModel>> SaveTelegramServiceImpl::call(TelegramModel model)
{
    auto preferences = m_preferences;
    auto secure = m_secure;
    try {
        QCoro::Task<void> flag = preferences->set(QString(StorageKeys::isTelegramEnabled), model.isEnabled);
        co_await flag;
        QCoro::Task<void> list = secure->setList(QString(StorageKeys::telegramBotList), textsOf(model.bots));
        co_await list;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    co_return model;
}

QCoro::Task<bool> SaveTelegramServiceImpl::saveEnabled(bool isEnabled)
{
    auto preferences = m_preferences;
    try {
        QCoro::Task<void> flag = preferences->set(QString(StorageKeys::isTelegramEnabled), isEnabled);
        co_await flag;
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}
