/*
 * Stores the Telegram switch in the preferences and the bots as JSON texts in the secure store,
 * turning a thrown storage error into nullopt or false. One path writes the entire bot list from a
 * given model; removal and insertion instead pass an edit to rewriteList, which applies it to the
 * list just read from the store. Coroutines that use a store copy its pointer into a local first,
 * so it stays valid across a suspension even if this object is gone.
 */
#include "telegram/src/data/services/save_telegram_service_impl.h"

#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The token of a stored text, or an empty text for one that is no bot.
QString tokenOf(const QString &text)
{
    // Bad JSON gives a null document, for which isObject() is false; an object without a string
    // token also ends as an empty text.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? document.object().value(QStringLiteral("token")).toString() : QString();
}

} // namespace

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
        // The steps run in sequence and nothing is rolled back: if the list write throws, the
        // switch has already been set and the caller gets nullopt.
        QCoro::Task<void> flag = preferences->set(QString(StorageKeys::isTelegramEnabled), model.isEnabled);
        co_await flag;
        QCoro::Task<void> list = secure->setList(QString(StorageKeys::telegramBotList), textsOf(model.bots));
        co_await list;
        QCoro::Task<void> stored = preferences->written();
        co_await stored;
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

QCoro::Task<bool> SaveTelegramServiceImpl::rewriteList(std::function<void(QStringList &)> change)
{
    auto secure = m_secure;
    const QString key = QString(StorageKeys::telegramBotList);
    try {
        QCoro::Task<std::optional<QStringList>> reading = secure->getList(key);
        QStringList texts = (co_await reading).value_or(QStringList());
        // A text no bot can be read from goes with the next write (the page
        // has said so): left in, it would keep failing every reader.
        texts.removeIf([](const QString &text) { return !DecodeTelegramBots::one(text); });
        change(texts);
        QCoro::Task<void> writing = secure->setList(key, texts);
        co_await writing;
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

// Removes every text with this token; when none matches, the list is still written back and the
// result is true.
QCoro::Task<bool> SaveTelegramServiceImpl::removeBot(QString token)
{
    QCoro::Task<bool> rewriting = rewriteList([token](QStringList &texts) {
        texts.removeIf([&token](const QString &text) { return tokenOf(text) == token; });
    });
    co_return co_await rewriting;
}

QCoro::Task<bool> SaveTelegramServiceImpl::insertBot(BotModel bot, int index)
{
    QCoro::Task<bool> rewriting = rewriteList([bot, index](QStringList &texts) {
        // A token already stored keeps its place and text: the list is written back without a
        // second copy, and the result is true.
        for (const QString &text : std::as_const(texts))
            if (tokenOf(text) == bot.token)
                return;
        // The list may have shrunk since the index was taken: with 2 texts, index 3 becomes 2 and
        // the bot goes last, while -1 becomes 0.
        texts.insert(qBound(0, index, int(texts.size())), bot.toJsonText());
    });
    co_return co_await rewriting;
}
