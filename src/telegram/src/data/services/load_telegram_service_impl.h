#pragma once

#include "app/utils/alerts/alerts_builder.h"
#include "telegram/src/injector/services/load_telegram_service.h"

#include <memory>

class LocalStorage;

// Reads the switch, the two alert keys (preferences) and the bot list
// (secure store) together. A failed read or damaged alert keys give the load
// error with alerts off, no bots and the default columns; a damaged stored
// bot is left out, with its own message, and the rest loads.
class LoadTelegramServiceImpl : public LoadTelegramService
{
public:
    LoadTelegramServiceImpl(std::shared_ptr<LocalStorage> preferences, AlertsBuilder builder,
                            std::shared_ptr<LocalStorage> secureStorage);

    QCoro::Task<TelegramSettingsLoad> call() override;

    static inline const QString kLoadError =
        QStringLiteral("Erro ao carregar dados da página, por favor tente novamente.");
    static inline const QString kDamagedBots =
        QStringLiteral("Erro ao carregar um ou mais bots salvos, por favor adicione-os novamente.");

private:
    std::shared_ptr<LocalStorage> m_preferences;
    AlertsBuilder m_builder;
    std::shared_ptr<LocalStorage> m_secure;
};
