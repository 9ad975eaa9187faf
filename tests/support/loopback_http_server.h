#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for the fakes of outside JSON APIs.
// Each request is answered by the handler (200 with "{}" when none is set)
// and recorded. A reply marked `hang` is never sent, so the client times out;
// one marked `drop` closes the connection without an answer; `delayMs`
// holds the answer back that long; one marked `held` waits until the test
// calls releaseHeld(), so it can look at what stands while the client waits.
// An answer closes its connection unless marked `keepAlive`; `raw` bytes go
// out as they are instead of a made-up answer; with `pieceBytes` the answer
// goes out in pieces that size, `pieceMs` apart. Answers to HEAD carry no
// body. Given a TLS configuration (certificate and key) it serves https.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QJsonObject json() const;
    };

    struct Reply {
        int status = 200;
        QByteArray body = "{}";
        bool hang = false;
        int delayMs = 0;
        bool drop = false;
        bool held = false;
        bool keepAlive = false;
        QByteArray raw = {};
        int pieceBytes = 0;
        int pieceMs = 0;

        static Reply json(int status, const QJsonObject &object);
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    explicit LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // The port it listens on (kept while it does not listen).
    quint16 port() const { return m_port; }
    QUrl url() const;

    const QList<Request> &requests() const { return m_requests; }
    // Connections accepted so far.
    int connectionCount() const { return m_connectionCount; }
    void clearRequests() { m_requests.clear(); }
    // Answers held so far and not yet released.
    int heldCount() const { return int(m_held.size()); }
    // Closes every open connection, as a server does with idle ones.
    void closeConnections();
    // Sends every held answer now (to the clients still connected).
    void releaseHeld();
    // Processes events until `count` requests have arrived (or a generous limit).
    bool waitForRequests(int count);

    // A loopback port on which nothing listens.
    static quint16 closedPort();

    // Refuses connections to its port from now on, as a server that cannot
    // be reached yet; resumeListening() takes the same port again (false if
    // something else took it meanwhile).
    void stopListening() { m_server->close(); }
    bool resumeListening() { return m_server->listen(QHostAddress::LocalHost, m_port); }

private:
    void listen();
    void serve(class QTcpSocket *socket);
    static void sendInPieces(QTcpSocket *socket, QByteArray rest, const Reply &reply);

    std::unique_ptr<QTcpServer> m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QList<std::function<void()>> m_held;
    int m_connectionCount = 0;
    quint16 m_port = 0;
};
