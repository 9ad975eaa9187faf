/*
 * Turns events into e-mails with the user name and recipients parsed from the stored server
 * record. The constructor registers for changes and queues config(); both config() and onUpdate()
 * fill the fields through take() and mark the notifier configured. send() waits for that mark
 * before it builds a message.
 */
#include "app/core/data/services/notifiers/email_notifier.h"

#include "app/core/data/errors/email_exception.h"

#include <QPointer>
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "app/core/data/services/smtp/send_email_service.h"
#include "app/core/models/email_server_model.h"
#include "app/utils/email_html_builder.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

EmailNotifier::EmailNotifier(SendEmailService &sendEmail, LocalStorage &secureStorage)
    : m_sendEmail(sendEmail)
    , m_storage(secureStorage)
{
    m_storage.addObserver(this);
    // With this object as context, the queued call is dropped if the notifier is destroyed first.
    QTimer::singleShot(0, this, [this] { config(); });
}

EmailNotifier::~EmailNotifier()
{
    m_storage.removeObserver(this);
}

QStringList EmailNotifier::listeningTo() const
{
    return {QString(StorageKeys::emailServer)};
}

void EmailNotifier::take(const QString &recordText)
{
    // Parsing comes before either assignment, so a record that throws leaves both fields
    // unchanged.
    const EmailServerModel model = EmailServerModel::fromLocalStorage(recordText);
    m_userEmail = model.username;
    m_recipients = model.recipients;
}

QCoro::Task<void> EmailNotifier::config()
{
    // The notifier may go while the store is read (a quit at start-up).
    QPointer<EmailNotifier> self(this);
    try {
        QString key = StorageKeys::emailServer;
        auto reading = m_storage.get<QString>(std::move(key));
        const std::optional<QString> text = co_await reading;
        if (self && text)
            take(*text);
    } catch (const std::exception &) {
        // An unreadable record leaves the notifier as it was.
    }
    // Marked after a failed read or an absent key too; otherwise waiting sends would sit out the
    // whole of firstReadWait before failing.
    if (self)
        self->markConfigured();
}

void EmailNotifier::onUpdate(const QString &key, const QVariant &value)
{
    if (key != listeningTo().first() || value.typeId() != QMetaType::QString)
        return;
    try {
        take(value.toString());
        markConfigured();
    } catch (const std::exception &) {
    }
}

QCoro::Task<void> EmailNotifier::send(Event event)
{
    QCoro::Task<bool> firstRead = waitForFirstRead();
    if (!co_await firstRead)
        co_return;
    // The fields can still be empty here, when the wait ran out or the read found no usable
    // record.
    if (!m_userEmail || !m_recipients)
        throw InternalEmailServerError();
    EmailMessage message{*m_userEmail, QStringLiteral("Corvane"), *m_recipients, QStringLiteral("Evento do UPS"),
                         buildEmailHtml(event.notificationMessage(), event.type.title()), QString(), emailHtmlImages()};
    co_await m_sendEmail.call(std::move(message));
}

void EmailNotifier::markConfigured()
{
    if (m_configured)
        return;
    m_configured = true;
    emit configured();
}

QCoro::Task<bool> EmailNotifier::waitForFirstRead()
{
    if (m_configured)
        co_return true;
    QPointer<EmailNotifier> self(this);
    auto read = qCoro(this, &EmailNotifier::configured, firstReadWait);
    co_await read;
    // A timeout also gives true: only the loss of the notifier gives false, and send() must then
    // touch no member.
    co_return bool(self);
}
