/*
 * Sends an event's text to each readable stored bot, once the bot list has been read. The
 * constructor registers for changes and queues config; config and onUpdate both fill m_bots
 * through takeBots and then call markConfigured, whose signal releases the sends held in
 * waitForFirstRead. An m_bots without a value means that no list has been taken yet, while an
 * empty list means that there is no bot to write to.
 */
#include "app/core/data/services/notifiers/telegram_notifier.h"

#include "app/core/data/services/local_storage/local_storage.h"

#include <QPointer>
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/telegram/decode_telegram_bots.h"
#include "app/core/data/services/telegram/telegram_send_message_service.h"

#include <QLoggingCategory>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcTelegramNotifier, "vantelo.notifications.telegram")

TelegramNotifier::TelegramNotifier(TelegramSendMessageService &sendMessage, LocalStorage &secureStorage)
    : m_sendMessage(sendMessage)
    , m_storage(secureStorage)
{
    m_storage.addObserver(this);
    // Runs from the event loop, after the constructor has returned; with this as context, the call
    // is dropped if the notifier is destroyed first.
    QTimer::singleShot(0, this, [this] { config(); });
}

TelegramNotifier::~TelegramNotifier()
{
    m_storage.removeObserver(this);
}

QStringList TelegramNotifier::listeningTo() const
{
    return {QString(StorageKeys::telegramBotList)};
}

QCoro::Task<void> TelegramNotifier::config()
{
    // The notifier may go while the store is read (a quit at start-up).
    QPointer<TelegramNotifier> self(this);
    try {
        QString key = StorageKeys::telegramBotList;
        auto reading = m_storage.getList(std::move(key));
        const std::optional<QStringList> texts = co_await reading;
        if (!self)
            co_return;
        // A key that was never stored counts as an empty list, so send then finishes quietly
        // instead of throwing.
        takeBots(texts.value_or(QStringList()));
    } catch (const std::exception &e) {
        // A failed read keeps the list it had.
        qCWarning(lcTelegramNotifier).noquote() << "reading the bot list failed:" << QString::fromLocal8Bit(e.what());
    }
    // Reached after a failed read too, so that waiting sends go on at once rather than sitting out
    // the full wait.
    if (self)
        self->markConfigured();
}

void TelegramNotifier::onUpdate(const QString &key, const QVariant &value)
{
    // A value of another type leaves the bots as they were and does not count as a first read.
    if (key != listeningTo().first() || value.typeId() != QMetaType::QStringList)
        return;
    takeBots(value.toStringList());
    markConfigured();
}

void TelegramNotifier::takeBots(const QStringList &texts)
{
    // A damaged text costs that bot alone: the others still get every alert.
    const DecodeTelegramBots::Readable read = DecodeTelegramBots::readable(texts);
    if (read.damaged > 0)
        qCWarning(lcTelegramNotifier).noquote()
            << "skipping" << read.damaged << "of" << texts.size() << "stored bots that cannot be read";
    m_bots = read.bots;
}

QString TelegramNotifier::textFor(const Event &event)
{
    return event.type.title() + QLatin1Char('\n') + event.notificationMessage();
}

QCoro::Task<void> TelegramNotifier::send(Event event)
{
    QCoro::Task<bool> firstRead = waitForFirstRead();
    if (!co_await firstRead)
        co_return;
    // Still empty when the first read failed or outlasted the wait; the mediator turns this
    // exception into the channel's own error.
    if (!m_bots)
        throw std::logic_error("Telegram bot list not read");
    // A copy, because onUpdate may replace m_bots while a message is under way.
    const QList<BotModel> bots = *m_bots;
    // One bot's failure keeps none of the others from their message; the
    // first failure is passed on once every bot has been tried.
    std::exception_ptr failure;
    for (const BotModel &bot : bots) {
        // Made anew for each bot, since both strings are moved into the call.
        QString text = textFor(event);
        QString token = bot.token;
        try {
            QCoro::Task<void> sending = m_sendMessage.call(bot.chat.id, std::move(text), std::move(token));
            co_await sending;
        } catch (...) {
            // With three bots of which the first and third fail, the second still gets its message
            // and the first one's failure is rethrown.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TelegramNotifier::markConfigured()
{
    if (m_configured)
        return;
    // Set before the signal, which is emitted only once: a send started from a handler must not
    // wait for a second one.
    m_configured = true;
    emit configured();
}

QCoro::Task<bool> TelegramNotifier::waitForFirstRead()
{
    if (m_configured)
        co_return true;
    QPointer<TelegramNotifier> self(this);
    auto read = qCoro(this, &TelegramNotifier::configured, firstReadWait);
    co_await read;
    // The wait ends by signal or by time-out alike; true says only that the notifier still exists,
    // and send checks m_bots itself.
    co_return bool(self);
}
