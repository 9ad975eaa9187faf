#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/notifiers/i_notifier.h"
#include "app/core/models/bot_model.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <optional>

class LocalStorage;
class TelegramSendMessageService;

// Sends every event it is handed, as title and message, to the chat of
// every stored bot in order; follows changes of the stored bot list. A
// stored bot text that cannot be read is left out (and logged).
class TelegramNotifier : public QObject, public INotifier, public IStorageObserver
{
    Q_OBJECT

public:
    TelegramNotifier(TelegramSendMessageService &sendMessage, LocalStorage &secureStorage);
    ~TelegramNotifier() override;

    NotificationType type() const override { return NotificationType::telegram; }
    // A refused message is ignored; a failure for one bot is rethrown once
    // every bot has been tried. Waits for the first read of the bot list
    // (at most `firstReadWait`).
    QCoro::Task<void> send(Event event) override;

    // Events raised at start-up wait this long at most for the first read
    // of the settings, which the keyring may answer slowly.
    static constexpr std::chrono::seconds firstReadWait{10};

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    static QString textFor(const Event &event);

signals:
    // The first read of the settings has ended, whatever its outcome.
    void configured();

private:
    QCoro::Task<void> config();
    void markConfigured();
    void takeBots(const QStringList &texts);
    // False when the notifier went meanwhile.
    QCoro::Task<bool> waitForFirstRead();

    TelegramSendMessageService &m_sendMessage;
    LocalStorage &m_storage;
    bool m_configured = false;
    std::optional<QList<BotModel>> m_bots;
};
