#pragma once

// Fixtures of the Telegram settings tests: the state holder with the real
// services over the core's Bot API services, talking to the loopback fake,
// and stores that can fail. Header-only: only GUI test folders include it.

#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/telegram/implements/telegram_get_bot_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"
#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"
#include "support/fake_bot_api.h"
#include "support/scripted_storage.h"
#include "telegram/src/data/services/create_telegram_bot_service_impl.h"
#include "telegram/src/data/services/load_telegram_service_impl.h"
#include "telegram/src/data/services/save_telegram_service_impl.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/injector/services/telegram_start_code_service.h"

#include <chrono>

// Hands out "CODE1", "CODE2", …
class CountingStartCodes : public TelegramStartCodeService
{
public:
    QString next() override { return QStringLiteral("CODE%1").arg(++m_count); }

private:
    int m_count = 0;
};

inline QString telegramToken(int n)
{
    // The shape of a real token: digits, a colon, 35 characters.
    return QStringLiteral("%1:AAH%2").arg(100000000 + n).arg(QString(32, QLatin1Char('a' + n % 26)));
}

inline BotModel telegramBot(int n, qint64 chat = 0)
{
    return BotModel{telegramToken(n), ChatModel{chat ? chat : 1000 + n, QStringLiteral("bot%1_bot").arg(n)}};
}

// The state holder over real services: the Bot API is `api`, the stores are
// the given ones.
struct TelegramRig {
    explicit TelegramRig(std::chrono::milliseconds timeout = std::chrono::seconds(2))
        : http(api.url(), timeout)
    {
        bloc = make();
    }
    ~TelegramRig()
    {
        if (bloc)
            bloc->close();
    }

    std::shared_ptr<TelegramBloc> make()
    {
        AlertsBuilder builder;
        auto getChat = std::make_shared<TelegramGetChatServiceImpl>(http);
        auto getBot = std::make_shared<TelegramGetBotServiceImpl>(http);
        auto send = std::make_shared<TelegramSendMessageServiceImpl>(http);
        return std::make_shared<TelegramBloc>(
            std::make_shared<LoadTelegramServiceImpl>(prefs, builder, secureStore),
            std::make_shared<SaveTelegramServiceImpl>(prefs, secureStore),
            std::make_shared<SaveAlertsServiceImpl>(prefs, AlertStorageKeys::telegram(),
                                                    SaveAlertsServiceImpl::WriteOrder::oneAfterAnother),
            std::make_shared<AlertsBuilder>(),
            std::make_shared<CreateTelegramBotServiceImpl>(getChat, getBot, send, secureStore), codes);
    }

    void store(const QList<BotModel> &bots)
    {
        secure->put(QString(StorageKeys::telegramBotList), SaveTelegramServiceImpl::textsOf(bots));
    }
    QStringList storedTexts() const { return secure->value(QString(StorageKeys::telegramBotList)).toStringList(); }

    // A bot the fake knows, whose private chat sent the holder's current code.
    void botReady(int n, qint64 chat = 0)
    {
        const BotModel bot = telegramBot(n, chat);
        api.addBot(bot.token, bot.chat.username);
        api.addMessage(bot.token, bot.chat.id, QStringLiteral("/start ") + bloc->startCode());
    }

    FakeBotApi api;
    TelegramHttpDecorator http;
    std::shared_ptr<ScriptedStorage> prefs = std::make_shared<ScriptedStorage>();
    std::shared_ptr<ScriptedStorage> secure = std::make_shared<ScriptedStorage>();
    // What the services use as the secure store (`secure` unless replaced
    // before make()).
    std::shared_ptr<LocalStorage> secureStore = secure;
    std::shared_ptr<CountingStartCodes> codes = std::make_shared<CountingStartCodes>();
    std::shared_ptr<TelegramBloc> bloc;
};
