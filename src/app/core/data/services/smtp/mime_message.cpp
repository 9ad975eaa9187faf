/*
 * Turns an EmailMessage into bytes from the inside out: the helpers return encoded pieces as
 * values, and build() writes the headers and then the entity they lead into. With both a text and
 * pictures the mail nests two multiparts, the related one inside the alternative one, each with
 * its own boundary. No state is kept between calls.
 */
#include "app/core/data/services/smtp/mime_message.h"

#include "app/utils/email_address.h"

#include <QUuid>


namespace {

// The result is plain ASCII, so a line break in a name or subject cannot end its header: "Hi"
// becomes =?UTF-8?B?SGk=?=.
QByteArray encodedWord(const QString &text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray base64Lines(const QByteArray &data)
{
    QByteArray out;
    const QByteArray body = data.toBase64();
    // MIME allows at most 76 characters to a base64 line: 60 bytes give 80 characters, so one line
    // of 76 and one of 4. Empty data gives no line.
    for (qsizetype i = 0; i < body.size(); i += 76)
        out += body.mid(i, 76) + "\r\n";
    return out;
}

QByteArray part(const char *type, const QString &text)
{
    return QByteArray("Content-Type: ") + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           base64Lines(text.toUtf8());
}

// Base64 never holds "=_", so the boundary cannot occur inside a part.
QByteArray newBoundary()
{
    return "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

// The HTML entity: the HTML alone, or multipart/related with the pictures
// it shows, so that every "cid:" of the body has its part.
QByteArray htmlEntity(const EmailMessage &message)
{
    if (message.inlineImages.isEmpty())
        return part("text/html", message.html);
    const QByteArray boundary = newBoundary();
    QByteArray out = "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + part("text/html", message.html);
    for (const InlineImage &image : message.inlineImages) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + image.mimeType + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        // The id comes without angle brackets and must be the one the HTML names after "cid:".
        out += "Content-ID: <" + image.contentId.toLatin1() + ">\r\n";
        out += "Content-Disposition: inline\r\n\r\n";
        out += base64Lines(image.data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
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
    // The entity opens with its own Content-Type line, which still belongs to the mail's headers,
    // so no blank line may come before it.
    if (message.text.isEmpty())
        return out + htmlEntity(message);
    const QByteArray boundary = newBoundary();
    out += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + part("text/plain", message.text);
    // Mail readers show the last alternative they can display, so the HTML must follow the text.
    out += "--" + boundary + "\r\n" + htmlEntity(message);
    out += "--" + boundary + "--\r\n";
    return out;
}
