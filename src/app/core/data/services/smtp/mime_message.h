#pragma once

#include "app/core/models/email_message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The wire form of a mail: headers with encoded words and a base64 UTF-8
// HTML body, CRLF line ends. A mail with a plain-text alternative is
// multipart/alternative (the text, then the HTML); a mail with inline
// pictures carries its HTML as multipart/related: the HTML first, then each
// picture under its Content-ID.
struct MimeMessage {
    static QByteArray build(const EmailMessage &message, const QDateTime &date, const QString &messageId);

    // One address as the envelope and headers may carry it (EmailAddress):
    // nothing that could end or add an SMTP command or header.
    static bool isValidAddress(const QString &address);
};
