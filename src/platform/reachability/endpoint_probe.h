#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class KeptConnections;
class QTcpSocket;

// One HEAD request to one endpoint, on the calling thread: a plain TCP
// connection for http, TLS with the usual certificate verification for
// https (a certificate error is no answer). It answers when the reply's
// status line is a valid "HTTP/1.x NNN" with NNN from 100 to 599 within the
// time-out (connect, handshake and status line together); anything else is
// no answer. After a complete reply the connection is kept for the
// endpoint's next probe unless the server closes it; a kept connection
// found closed before any byte of the reply is retried once on a fresh one.
//
// The probe deletes itself (later) once it is over; nothing it uses is
// deleted inside one of its own signals, so a receiver of `ended` may do
// anything, including cancelling it.
class EndpointProbe : public QObject
{
    Q_OBJECT

public:
    // A status line or header line without its end after this many bytes
    // is no HTTP.
    static constexpr qsizetype maxLineLength = 8 * 1024;
    // Nor are headers longer than this together.
    static constexpr qsizetype maxHeaderLength = 64 * 1024;

    EndpointProbe(QUrl endpoint, std::chrono::milliseconds timeout, std::shared_ptr<KeptConnections> connections);
    ~EndpointProbe() override;

    // Sends the request from the event loop; `ended` follows once (unless
    // cancelled), never from inside start().
    void start();

    // Stops a probe that has not ended, dropping its connection. One that
    // has answered goes on reading its reply's headers to keep the
    // connection, within the same time-out.
    void cancel();

    // The request line and headers sent for `endpoint`.
    static QByteArray request(const QUrl &endpoint);

signals:
    void ended(bool answered);

private:
    enum class Stage { idle, awaitingStatus, readingHeaders, over };

    void begin();
    void connectFresh();
    void use(QTcpSocket *socket);
    void readReply();
    void connectionFailed();
    void timedOut();
    bool readStatusLine();
    void readHeaders();
    void finish(bool keepConnection);
    void report(bool answered);
    void dropSocket();

    QUrl m_endpoint;
    QString m_key;
    std::shared_ptr<KeptConnections> m_connections;
    QPointer<QTcpSocket> m_socket;
    QTimer m_deadline;
    QByteArray m_buffer;
    Stage m_stage = Stage::idle;
    bool m_reused = false;
    bool m_retried = false;
    bool m_received = false;
    bool m_reported = false;
    bool m_http11 = true;
    bool m_closes = false;
    bool m_keepsAlive = false;
    qsizetype m_headerLength = 0;
};
