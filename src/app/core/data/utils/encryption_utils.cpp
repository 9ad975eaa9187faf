/*
 * Computes a keyed SHA-256 digest over UTF-8 text and returns it in hexadecimal.
 */
#include "app/core/data/utils/encryption_utils.h"

#include <QMessageAuthenticationCode>

QString EncryptionUtils::HMACSHA256(const QString &message, const QString &key)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex());
}
