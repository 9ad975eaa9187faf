#pragma once

#include "app/core/data/utils/encryption_utils.h"

#include <QDateTime>
#include <QString>

// The proof of the secret key that the sign-in and the refresh carry: the
// current time in milliseconds since 1970 (UTC) as decimal text, and its
// HMAC-SHA-256 keyed with the secret.
struct OberixSignature {
    QString timestamp;
    QString signature;

    static OberixSignature now(const QString &secretKey)
    {
        const QString timestamp = QString::number(QDateTime::currentMSecsSinceEpoch());
        return {timestamp, EncryptionUtils::HMACSHA256(timestamp, secretKey)};
    }
};
