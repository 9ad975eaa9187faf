#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A loopback SMTP server (tests/support/smtp_server.py) with a throw-away
// certificate for 127.0.0.1. Accepted mails are read back as JSON records.
class LoopbackSmtpServer
{
public:
    enum class Mode { plain, starttls, tls };

    static constexpr const char *user = "alarm@loopback.test";
    static constexpr const char *password = "s3cret-pw";

    // What the server turns down besides recipients containing `refuse` (550).
    enum class Refusal { none, auth, data };

    // Recipients containing `refuse` are answered 550.
    explicit LoopbackSmtpServer(Mode mode, const QString &refuse = QString(), Refusal refusal = Refusal::none);
    ~LoopbackSmtpServer();

    bool isReady() const { return m_port != 0; }
    int port() const { return m_port; }
    // The certificate to trust, in PEM.
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QList<QJsonObject> mails() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
