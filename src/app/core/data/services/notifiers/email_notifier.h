#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"
#include "app/core/data/services/notifiers/i_notifier.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <optional>

class LocalStorage;
class SendEmailService;

// Mails every event it is handed to the recipients of the stored server
// record, from its user name, and follows changes of that record.
class EmailNotifier : public QObject, public INotifier, public IStorageObserver
{
    Q_OBJECT

public:
    EmailNotifier(SendEmailService &sendEmail, LocalStorage &secureStorage);
    ~EmailNotifier() override;

    NotificationType type() const override { return NotificationType::email; }
    // Throws an EmailException; InternalEmailServerError while no record is known.
    QCoro::Task<void> send(Event event) override;

    // Events raised at start-up wait this long at most for the first read
    // of the settings, which the keyring may answer slowly.
    static constexpr std::chrono::seconds firstReadWait{10};

    QStringList listeningTo() const override;
    void onUpdate(const QString &key, const QVariant &value) override;

signals:
    // The first read of the settings has ended, whatever its outcome.
    void configured();

private:
    QCoro::Task<void> config();
    void markConfigured();
    // False when the notifier went meanwhile.
    QCoro::Task<bool> waitForFirstRead();
    void take(const QString &recordText);

    SendEmailService &m_sendEmail;
    LocalStorage &m_storage;
    bool m_configured = false;
    std::optional<QStringList> m_recipients;
    std::optional<QString> m_userEmail;
};
