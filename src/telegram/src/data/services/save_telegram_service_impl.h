#pragma once

#include "telegram/src/injector/services/save_telegram_service.h"

#include <QStringList>

#include <functional>

#include <memory>

class LocalStorage;

// The switch in the preferences, the bot list in the secure store, both
// with observer notification so the core's Telegram channel follows.
class SaveTelegramServiceImpl : public SaveTelegramService
{
public:
    SaveTelegramServiceImpl(std::shared_ptr<LocalStorage> preferences, std::shared_ptr<LocalStorage> secureStorage);

    QCoro::Task<std::optional<TelegramModel>> call(TelegramModel model) override;
    QCoro::Task<bool> saveEnabled(bool isEnabled) override;
    QCoro::Task<bool> removeBot(QString token) override;
    QCoro::Task<bool> insertBot(BotModel bot, int index) override;

    // One stored text per bot, in list order.
    static QStringList textsOf(const QList<BotModel> &bots);

private:
    // The stored texts changed by `change`, written back.
    QCoro::Task<bool> rewriteList(std::function<void(QStringList &)> change);

    std::shared_ptr<LocalStorage> m_preferences;
    std::shared_ptr<LocalStorage> m_secure;
};
