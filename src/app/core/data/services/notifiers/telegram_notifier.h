#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/notifiers/i_notifier.h"
#include "app/core/models/bot_model.h"

#include <QList>
#include <QObject>

#include <optional>

class LocalStorage;
class TelegramSendMessageService;

// Sends every event it is handed, as title and message, to the chat of
// every stored bot in order; follows changes of the stored bot list.
class TelegramNotifier : public QObject, public INotifier, public IStorageObserver
{
    Q_OBJECT

public:
    TelegramNotifier(TelegramSendMessageService &sendMessage, LocalStorage &secureStorage);
    ~TelegramNotifier() override;

    NotificationType type() const override { return NotificationType::telegram; }
    // A refused message is ignored; a client failure ends the loop and is rethrown.
    QCoro::Task<void> send(Event event) override;

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

    static QString textFor(const Event &event);

private:
    QCoro::Task<void> config();

    TelegramSendMessageService &m_sendMessage;
    LocalStorage &m_storage;
    std::optional<QList<BotModel>> m_bots;
};
