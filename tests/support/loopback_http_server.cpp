/*
 * Accepts loopback connections, gathers each HTTP request from its socket and answers it through
 * the test's handler. Both constructors end in listen(), which ties every accepted socket to
 * serve(). That method runs again on each readyRead until a whole request stands in the socket's
 * "buffer" property, then records it and answers at once, after a delay, on releaseHeld() or
 * never. It all runs on the event loop, so a test has to process events, as waitForRequests()
 * does, for the server to get anywhere.
 */
#include "support/loopback_http_server.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <utility>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
{
    auto server = std::make_unique<QSslServer>();
    // Set before listen(), so that the first handshake already finds the certificate and key.
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

void LoopbackHttpServer::listen()
{
    m_server->listen(QHostAddress::LocalHost, 0);
    // Kept in a field because serverPort() gives 0 once the server is closed, while
    // resumeListening() must take the same port again.
    m_port = m_server->serverPort();
    // A TLS server hands a connection over only once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // The socket arrives as a child of the server; as a direct child of this object it is
            // found by closeConnections().
            socket->setParent(this);
            ++m_connectionCount;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The request may have come with the end of the handshake.
            if (socket->bytesAvailable() > 0)
                serve(socket);
        }
    });
}

QUrl LoopbackHttpServer::url() const
{
    const bool tls = qobject_cast<QSslServer *>(m_server.get()) != nullptr;
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port()));
}

QJsonObject LoopbackHttpServer::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::json(int status, const QJsonObject &object)
{
    return Reply{status, QJsonDocument(object).toJson(QJsonDocument::Compact), false};
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    // readAll() takes the bytes off the socket, so the part of a request read so far travels in
    // the property until the next call.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    // Splitting at the line feed leaves a carriage return at the end of each line; the trimmed()
    // calls below remove it.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 50 and a length of 10, nothing is
    // answered before 64 bytes are there. Without a content-length header the body counts as
    // empty.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    // Emptied so that the next request on a connection kept alive is parsed from its own first
    // byte.
    socket->setProperty("buffer", QByteArray());
    // Recorded before the handler runs, so requests that are left hanging or dropped count in
    // waitForRequests() too.
    m_requests.append(request);

    const Reply reply = m_handler ? m_handler(request) : Reply{};
    if (reply.hang)
        return;
    const bool head = request.method == "HEAD";
    // May run long after serve() has returned, when the client has gone and deleteLater() has
    // removed the socket; the QPointer is null then. The reply is captured by value for the same
    // reason.
    const auto answer = [socket = QPointer<QTcpSocket>(socket), reply, head] {
        if (!socket)
            return;
        if (reply.drop) {
            socket->abort();
            return;
        }
        QByteArray response = reply.raw;
        if (response.isEmpty()) {
            response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
            response += "Content-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(reply.body.size()) + "\r\n" +
                        (reply.keepAlive ? "" : "Connection: close\r\n") + "\r\n" + (head ? "" : reply.body);
        }
        if (reply.pieceBytes > 0) {
            sendInPieces(socket, response, reply);
            return;
        }
        socket->write(response);
        if (!reply.keepAlive)
            socket->disconnectFromHost();
    };
    // Held wins over delayMs: a reply with both set waits for releaseHeld() and is then sent
    // without the delay.
    if (reply.held)
        m_held.append(answer);
    else if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, answer);
    else
        answer();
}

// Sends one piece and schedules itself for the rest: 10 bytes with pieceBytes 4 go out as 4, 4 and
// 2. The socket is the timer's context, so the chain ends when the socket is deleted.
void LoopbackHttpServer::sendInPieces(QTcpSocket *socket, QByteArray rest, const Reply &reply)
{
    // Each piece in a segment of its own.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->write(rest.left(reply.pieceBytes));
    socket->flush();
    rest.remove(0, reply.pieceBytes);
    if (rest.isEmpty()) {
        if (!reply.keepAlive)
            socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(reply.pieceMs, socket, [socket, rest, reply] { sendInPieces(socket, rest, reply); });
}

void LoopbackHttpServer::closeConnections()
{
    // disconnectFromHost() still sends what is waiting to be written, unlike the abort() used for
    // dropped replies.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        socket->disconnectFromHost();
}

void LoopbackHttpServer::releaseHeld()
{
    // The list is emptied before any answer runs, so a reply held in the meantime waits for the
    // next release.
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    for (const auto &answer : held)
        answer();
}

bool LoopbackHttpServer::waitForRequests(int count)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, 20000);
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
