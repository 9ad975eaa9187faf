/*
 * Adds a Telegram bot to the stored list once its details have been checked. The token is looked
 * up to compare the username, the chat is found with the code, and the list is then read again,
 * checked again and written with the new bot at its end. A failure before the write leaves the
 * stored list untouched. The welcome message is a separate call that uses no storage.
 */
#include "telegram/src/data/services/create_telegram_bot_service_impl.h"

#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "app/core/data/services/telegram/telegram_get_bot_service.h"
#include "app/core/data/services/telegram/telegram_get_chat_service.h"
#include "app/core/data/services/telegram/telegram_send_message_service.h"
#include "telegram/src/data/services/save_telegram_service_impl.h"
#include "telegram/src/injector/models/telegram_model.h"

namespace {

// The stored bots that can be read: a damaged text, which the page has
// reported, neither blocks a new bot nor is written back with it.
QCoro::Task<QList<BotModel>> storedBots(std::shared_ptr<LocalStorage> secure)
{
    QCoro::Task<std::optional<QStringList>> reading = secure->getList(QString(StorageKeys::telegramBotList));
    const std::optional<QStringList> texts = co_await reading;
    // A missing list counts as an empty one, so the first bot needs no special case.
    co_return DecodeTelegramBots::readable(texts.value_or(QStringList())).bots;
}

// A token that is already held is reported first, even when the list is also full. The limit is
// tested before the append: with one place left the bot is accepted and fills it, and the next one
// is refused.
void checkRoom(const QList<BotModel> &stored, const QString &token)
{
    if (TelegramModel{false, stored}.holdsToken(token))
        throw BotAlreadyStoredException();
    if (stored.size() >= TelegramModel::maxBots)
        throw BotLimitReachedException();
}

} // namespace

CreateTelegramBotServiceImpl::CreateTelegramBotServiceImpl(std::shared_ptr<TelegramGetChatService> getChat,
                                                           std::shared_ptr<TelegramGetBotService> getBot,
                                                           std::shared_ptr<TelegramSendMessageService> sendMessage,
                                                           std::shared_ptr<LocalStorage> secureStorage)
    : m_getChat(std::move(getChat)), m_getBot(std::move(getBot)), m_sendMessage(std::move(sendMessage)),
      m_secure(std::move(secureStorage))
{
}

// The texts are taken by value because they are used again after suspensions, when the caller's
// own strings may be gone.
QCoro::Task<BotModel> CreateTelegramBotServiceImpl::call(QString token, QString username, QString code)
{
    // Held for the whole call: the service may be dropped meanwhile.
    auto getBot = m_getBot;
    auto getChat = m_getChat;
    auto secure = m_secure;

    // This early check spares the requests to Telegram when the token is already held or there is
    // no room.
    QCoro::Task<QList<BotModel>> firstRead = storedBots(secure);
    const QList<BotModel> first = co_await firstRead;
    checkRoom(first, token);

    QCoro::Task<TelegramBotModel> asking = getBot->call(token);
    const TelegramBotModel bot = co_await asking;
    // Exactly as typed: same characters, same case, nothing trimmed.
    if (bot.username != username)
        throw InvalidBotUsernameError();

    // Asked after the username has matched, so a wrong name ends the call before any chat is
    // looked for.
    QCoro::Task<ChatModel> chatting = getChat->call(token, username, code);
    const ChatModel chat = co_await chatting;

    // The list may have changed while the two requests were waiting. Appending to the first copy
    // would write back an old list and lose a bot added meanwhile, so both rules are tested
    // against a new read.
    QCoro::Task<QList<BotModel>> secondRead = storedBots(secure);
    QList<BotModel> stored = co_await secondRead;
    checkRoom(stored, token);
    const BotModel created{token, chat};
    stored.append(created);
    // setList() gets the whole list, not just the new bot, so the bots read above must be part of
    // it.
    QCoro::Task<void> writing =
        secure->setList(QString(StorageKeys::telegramBotList), SaveTelegramServiceImpl::textsOf(stored));
    co_await writing;
    co_return created;
}

// Takes the bot that call() returned, with its chat id and token. An error here reaches the
// caller, but the bot stays stored.
QCoro::Task<void> CreateTelegramBotServiceImpl::sendWelcome(BotModel bot)
{
    // Held locally, as in call(), so that the sender lasts until the message is done.
    auto sendMessage = m_sendMessage;
    QString text = kWelcome;
    QCoro::Task<void> sending = sendMessage->call(bot.chat.id, std::move(text), bot.token);
    co_await sending;
}
