/*
 * Runs the SMTP server script as a child process and reads back the mails it stores. The
 * constructor makes a self-signed certificate with the openssl tool, starts the script and waits
 * for the line that names its port. If either step fails the port stays 0, which isReady()
 * reports, so callers check that first.
 */
#include "support/loopback_smtp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

LoopbackSmtpServer::LoopbackSmtpServer(Mode mode, const QString &refuse, Refusal refusal)
{
    const QString cert = caFile();
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return;

    QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
    // Indexed by the enum's value, so the order must match that of Mode.
    const char *modes[] = {"plain", "starttls", "tls"};
    QStringList args{QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/smtp_server.py"),
                     "--mode", modes[int(mode)], "--cert", cert, "--key", key, "--user", user, "--password",
                     password, "--out", m_dir.filePath(QStringLiteral("out"))};
    if (!refuse.isEmpty())
        args << "--refuse" << refuse;
    if (refusal == Refusal::auth)
        args << "--refuse-auth";
    if (refusal == Refusal::data)
        args << "--refuse-data";
    // Errors of the script show up in the test's own output, while its standard output stays
    // readable here for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The Debian interpreter, which has python3-aiosmtpd, even when another comes first on PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                            : QStringLiteral("python3");
    m_process.start(python, args);
    // The port read, or none when the server could not start, tells the caller.
    (void)QTest::qWaitFor(
        [this] {
            // Only whole lines are read, so a port number is not cut in half; "READY 2525" gives
            // 2525, and other lines are skipped.
            if (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("READY "))
                    m_port = line.mid(6).toInt();
            }
            // A script that exits early ends the wait at once instead of using up the 30 seconds.
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        },
        30000);
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits for the process to end before the members go, as m_dir then deletes the folder the
        // script writes to.
        m_process.waitForFinished(10000);
    }
}

QList<QJsonObject> LoopbackSmtpServer::mails() const
{
    QList<QJsonObject> result;
    QDir out(m_dir.filePath(QStringLiteral("out")));
    // Sorted by file name, so the order of the mails follows the names the script gives them.
    for (const QString &name : out.entryList({QStringLiteral("mail-*.json")}, QDir::Files, QDir::Name)) {
        QFile file(out.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return result;
}
