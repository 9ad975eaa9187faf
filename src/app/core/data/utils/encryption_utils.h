#pragma once

#include <QString>

struct EncryptionUtils {
    // HMAC-SHA-256 of the UTF-8 message keyed with the UTF-8 key, as 64
    // lower-case hexadecimal digits.
    static QString HMACSHA256(const QString &message, const QString &key);
};
