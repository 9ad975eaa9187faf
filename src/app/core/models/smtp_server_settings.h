#pragma once

#include <QString>

// Where and as whom a mail is sent. Certificates are always verified, and a
// session that starts unencrypted must be upgraded to TLS before logging in.
struct SmtpServerSettings {
    QString host;
    int port = 0;
    bool ssl = false;
    QString username;
    QString password;
};
