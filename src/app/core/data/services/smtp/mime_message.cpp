#include "app/core/data/services/smtp/mime_message.h"

#include "app/utils/email_address.h"

#include <QUuid>


namespace {

QByteArray encodedWord(const QString &text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QString &text)
{
    QByteArray out;
    const QByteArray body = text.toUtf8().toBase64();
    for (qsizetype i = 0; i < body.size(); i += 76)
        out += body.mid(i, 76) + "\r\n";
    return out;
}

QByteArray part(const char *type, const QString &text)
{
    return QByteArray("Content-Type: ") + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(text);
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = "<" + address.toUtf8() + ">";
    return name.isEmpty() ? angle : encodedWord(name) + " " + angle;
}

} // namespace

bool MimeMessage::isValidAddress(const QString &address)
{
    return EmailAddress::isValid(address);
}

QByteArray MimeMessage::build(const EmailMessage &message, const QDateTime &date, const QString &messageId)
{
    QByteArrayList to;
    for (const QString &recipient : message.recipients)
        to.append("<" + recipient.toUtf8() + ">");

    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + mailbox(message.senderName, message.senderAddress) + "\r\n";
    out += "To: " + to.join(", ") + "\r\n";
    out += "Subject: " + encodedWord(message.subject) + "\r\n";
    out += "Message-ID: <" + messageId.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    if (message.text.isEmpty())
        return out + part("text/html", message.html);
    // Base64 never holds "=_", so the boundary cannot occur inside a part.
    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    out += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + part("text/plain", message.text);
    out += "--" + boundary + "\r\n" + part("text/html", message.html);
    out += "--" + boundary + "--\r\n";
    return out;
}
