#include "app/core/data/services/smtp/mime_message.h"


namespace {

QByteArray encodedWord(const QString &text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const QString &name, const QString &address)
{
    const QByteArray angle = "<" + address.toUtf8() + ">";
    return name.isEmpty() ? angle : encodedWord(name) + " " + angle;
}

} // namespace

bool MimeMessage::isValidAddress(const QString &address)
{
    if (address.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at == 0 || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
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
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = message.html.toUtf8().toBase64();
    for (qsizetype i = 0; i < body.size(); i += 76)
        out += body.mid(i, 76) + "\r\n";
    return out;
}
