#pragma once

#include "telegram/src/injector/services/create_telegram_bot_service.h"

#include <QList>

#include <memory>

class LocalStorage;
class TelegramGetBotService;
class TelegramGetChatService;
class TelegramSendMessageService;

// A new bot, verified against the Bot API and appended to the stored list.
// The stored list is checked before any request (four bots, or the token
// already there) and again right before the write.
class CreateTelegramBotServiceImpl : public CreateTelegramBotService
{
public:
    CreateTelegramBotServiceImpl(std::shared_ptr<TelegramGetChatService> getChat,
                                 std::shared_ptr<TelegramGetBotService> getBot,
                                 std::shared_ptr<TelegramSendMessageService> sendMessage,
                                 std::shared_ptr<LocalStorage> secureStorage);

    QCoro::Task<BotModel> call(QString token, QString username, QString code) override;
    QCoro::Task<void> sendWelcome(BotModel bot) override;

private:
    std::shared_ptr<TelegramGetChatService> m_getChat;
    std::shared_ptr<TelegramGetBotService> m_getBot;
    std::shared_ptr<TelegramSendMessageService> m_sendMessage;
    std::shared_ptr<LocalStorage> m_secure;
};
